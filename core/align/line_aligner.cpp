#include "core/align/line_aligner.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "core/align/gap_pairing.h"
#include "core/kernels/line_ends.h"
#include "core/walk/line_reader.h"

namespace verify {
namespace {

// The next line of `window`, which is not at its end, whole within the
// window and without its line end; nullopt where it runs on past what the
// window holds at once.
std::optional<std::string_view> LineInWindow(InputWindow& window) {
  std::size_t available = window.Fill(1);
  std::size_t searched = 0;
  for (;;) {
    std::string_view bytes = window.Window();
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t stop = searched + FindLineEnd(data + searched, available - searched);
    if (stop < available || window.WindowReachesEnd()) return bytes.substr(0, stop);
    std::size_t more = window.Fill(available + 1);
    if (more <= available) return std::nullopt;
    searched = available;
    available = more;
  }
}

void ConsumeLine(InputWindow& window, std::size_t size) {
  window.Consume(size);
  ConsumeLineEnd(window);
}

void ConsumeRest(InputWindow& window) {
  while (window.Fill(InputFile::kBlockSize) > 0) window.Consume(window.Window().size());
}

}  // namespace

void LineAligner::Run() {
  const Source a{a_, a_lines_};
  const Source b{b_, b_lines_};
  for (;;) {
    PassEqualLines();
    bool a_ended = EndsAt(a, 0);
    bool b_ended = EndsAt(b, 0);
    if (a_ended && b_ended) return;
    if (a_ended || b_ended) {
      TellRest(a_ended ? Side::B : Side::A);
      return;
    }
    if (!Resync()) {
      sink_.PartedFrom(a_lines_.first(), b_lines_.first());
      ConsumeRest(a_);
      ConsumeRest(b_);
      return;
    }
  }
}

void LineAligner::PassEqualLines() {
  for (;;) {
    if (a_lines_.empty() && b_lines_.empty()) {
      // The common way: lines compared where they stand in the windows.
      if (a_.AtEnd() || b_.AtEnd()) return;
      std::optional<std::string_view> a = LineInWindow(a_);
      std::optional<std::string_view> b = a ? LineInWindow(b_) : std::nullopt;
      if (a && b) {
        if (*a != *b) return;
        ConsumeLine(a_, a->size());
        ConsumeLine(b_, b->size());
        a_lines_.PassedOne();
        b_lines_.PassedOne();
        pacer_.Step(a_.consumed());
        continue;
      }
      // A line longer than a window is compared as held.
    }
    if (!Holds({a_, a_lines_}, 0) || !Holds({b_, b_lines_}, 0)) return;
    if (!a_lines_.Same(0, b_lines_, 0)) return;
    a_lines_.DropFront(1);
    b_lines_.DropFront(1);
    pacer_.Step(a_.consumed());
  }
}

bool LineAligner::Resync() {
  const Source a{a_, a_lines_};
  const Source b{b_, b_lines_};
  auto read_all_it_may = [this](Source source) {
    return source.window.AtEnd() || source.lines.count() >= reach_.lines ||
           source.lines.text_bytes() >= reach_.bytes;
  };
  // The nearest anchor first, the fewest lines set aside in both files; of
  // those, the one with as many on each side as can be, as where a line
  // was keyed with slips. An anchor whose gap leaves lines without a pair,
  // or pairs lines barely alike, may be one of repeated lines met early,
  // where the files would pair again a little further on: anchors as much
  // further on are weighed too, and the gap with the fewest such lines is
  // taken.
  std::optional<GapPlan> best;
  std::size_t last_aside = SIZE_MAX;
  for (std::size_t aside = 1; aside <= last_aside; ++aside) {
    const std::size_t middle = aside / 2;
    for (std::size_t off = 0; off <= middle + 1; ++off) {
      for (bool above : {true, false}) {
        if (!above && (off == 0 || off > middle)) continue;
        std::size_t a_at = above ? middle + off : middle - off;
        if (a_at > aside || !IsAnchor(a_at, aside - a_at)) continue;
        std::optional<GapPlan> plan = PlanGap(a_at, aside - a_at);
        if (!plan || (best && plan->unsure >= best->unsure)) continue;
        best = std::move(plan);
        if (best->unsure == 0) return SettleGap(*best);
        last_aside = aside + 2 * best->unsure + kAnchorStretch;
      }
    }
    pacer_.Step(a_.consumed());
    if (read_all_it_may(a) && read_all_it_may(b) && aside >= a_lines_.count() + b_lines_.count()) {
      break;
    }
  }
  if (!best) return false;
  SettleGap(*best);
  return true;
}

bool LineAligner::IsAnchor(std::size_t a_at, std::size_t b_at) {
  const Source a{a_, a_lines_};
  const Source b{b_, b_lines_};
  if (EndsAt(a, a_at) && EndsAt(b, b_at)) return true;
  if (!Holds(a, a_at) || !Holds(b, b_at) || !a_lines_.Same(a_at, b_lines_, b_at)) return false;
  std::size_t equal = 1;
  while (equal < kAnchorStretch && Holds(a, a_at + equal) && Holds(b, b_at + equal) &&
         a_lines_.Same(a_at + equal, b_lines_, b_at + equal)) {
    ++equal;
  }
  if (equal == kAnchorStretch) return true;
  if (EndsAt(a, a_at + equal) && EndsAt(b, b_at + equal)) return true;
  return UniqueNear(a_at, b_at);
}

bool LineAligner::UniqueNear(std::size_t a_at, std::size_t b_at) {
  auto occurrences = [this, a_at](Source source, std::size_t at) {
    std::size_t count = 0;
    for (std::size_t i = at > kNeighbourhood ? at - kNeighbourhood : 0;
         i <= at + kNeighbourhood && Holds(source, i) && count < 2; ++i) {
      if (source.lines.Same(i, a_lines_, a_at)) ++count;
    }
    return count;
  };
  return occurrences({a_, a_lines_}, a_at) == 1 && occurrences({b_, b_lines_}, b_at) == 1;
}

std::optional<LineAligner::GapPlan> LineAligner::PlanGap(std::size_t a_lines, std::size_t b_lines) {
  // Each line's pairs of characters made once, when first asked for.
  if (a_pairs_.size() < a_lines) a_pairs_.resize(a_lines);
  if (b_pairs_.size() < b_lines) b_pairs_.resize(b_lines);
  a_made_.assign(a_lines, false);
  b_made_.assign(b_lines, false);
  auto pairs_of = [](std::vector<CharPairs>& pairs, std::vector<bool>& made,
                     const StoredLines& lines, std::size_t i) -> const CharPairs& {
    if (!made[i]) pairs[i].Of(lines.Text(i));
    made[i] = true;
    return pairs[i];
  };
  auto likeness = [&](std::size_t i, std::size_t j) {
    if (a_lines_.Same(i, b_lines_, j)) return 1.0;
    return pairs_of(a_pairs_, a_made_, a_lines_, i)
        .LikenessTo(pairs_of(b_pairs_, b_made_, b_lines_, j));
  };
  std::optional<std::vector<GapStep>> steps = PairGap(a_lines, b_lines, likeness);
  if (!steps) return std::nullopt;
  GapPlan plan{a_lines, b_lines, 0, std::move(*steps)};
  std::size_t i = 0, j = 0;
  for (GapStep step : plan.steps) {
    if (step != GapStep::Paired || likeness(i, j) < kSureLikeness) ++plan.unsure;
    i += step != GapStep::OnlyB;
    j += step != GapStep::OnlyA;
  }
  return plan;
}

bool LineAligner::SettleGap(const GapPlan& plan) {
  std::size_t i = 0, j = 0;
  for (GapStep step : plan.steps) {
    if (step != GapStep::OnlyB) {
      if (step == GapStep::OnlyA) {
        sink_.OnlyIn(Side::A, a_lines_.first() + static_cast<LineNumber>(i), a_lines_.Text(i),
                     a_lines_.Cut(i));
      }
      ++i;
    }
    if (step != GapStep::OnlyA) {
      if (step == GapStep::OnlyB) {
        sink_.OnlyIn(Side::B, b_lines_.first() + static_cast<LineNumber>(j), b_lines_.Text(j),
                     b_lines_.Cut(j));
      }
      ++j;
    }
  }
  a_lines_.DropFront(plan.a_lines);
  b_lines_.DropFront(plan.b_lines);
  return true;
}

void LineAligner::TellRest(Side side) {
  const Source source = side == Side::A ? Source{a_, a_lines_} : Source{b_, b_lines_};
  while (Holds(source, 0)) {
    sink_.OnlyIn(side, source.lines.first(), source.lines.Text(0), source.lines.Cut(0));
    source.lines.DropFront(1);
    pacer_.Step(a_.consumed());
  }
}

bool LineAligner::Holds(Source source, std::size_t at) {
  while (source.lines.count() <= at) {
    if (source.window.AtEnd() || source.lines.count() >= reach_.lines ||
        source.lines.text_bytes() >= reach_.bytes) {
      return false;
    }
    source.lines.ReadFrom(source.window);
  }
  return true;
}

bool LineAligner::EndsAt(Source source, std::size_t at) {
  return !Holds(source, at) && source.window.AtEnd() && source.lines.count() == at;
}

}  // namespace verify
