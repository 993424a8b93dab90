#include "core/align/line_aligner.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "core/align/gap_pairing.h"
#include "core/kernels/first_difference.h"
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

// Where the whole lines of `bytes`, which start a line, end: just past the
// last line end whose every byte is known, a CR last being perhaps the
// start of a CR LF.
std::size_t WholeLinesEnd(std::string_view bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t end = AfterLastLineEnd(data, bytes.size());
  if (end == bytes.size() && end > 0 && data[end - 1] == '\r')
    end = AfterLastLineEnd(data, end - 1);
  return end;
}

// The last `most` lines of `bytes`, which end with a whole line end, given
// to `recent` oldest first.
void AddLastLines(std::string_view bytes, std::size_t most, RecentLines& recent,
                  RecentLines& twin) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t starts[RecentLines::kMostLines + 1];
  std::size_t ends[RecentLines::kMostLines + 1];
  std::size_t found = 0;
  for (std::size_t at = bytes.size(); found < most && at > 0; ++found) {
    // `at` stands just past a line end: CR LF, LF or CR.
    bool lf = data[--at] == '\n';
    if (lf && at > 0 && data[at - 1] == '\r') --at;
    ends[found] = at;
    starts[found] = AfterLastLineEnd(data, at);
    at = starts[found];
  }
  while (found > 0) {
    --found;
    std::string_view line = bytes.substr(starts[found], ends[found] - starts[found]);
    recent.Add(line);
    twin.Add(line);
  }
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
      if (PassEqualStretch()) continue;
      // The first lines differ, or one of them is not whole in its window,
      // or their line ends differ: a line at a time.
      std::optional<std::string_view> a = LineInWindow(a_);
      std::optional<std::string_view> b = a ? LineInWindow(b_) : std::nullopt;
      if (a && b) {
        if (*a != *b) return;
        a_recent_.Add(*a);
        b_recent_.Add(*b);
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
    a_recent_.AddFrom(a_lines_, 0);
    b_recent_.AddFrom(b_lines_, 0);
    a_lines_.DropFront(1);
    b_lines_.DropFront(1);
    pacer_.Step(a_.consumed());
  }
}

bool LineAligner::PassEqualStretch() {
  std::size_t a_size = a_.Fill(kStretchBytes);
  std::size_t b_size = b_.Fill(kStretchBytes);
  std::string_view a = a_.Window();
  std::string_view b = b_.Window();
  std::size_t equal = FirstDifference(a.data(), b.data(), std::min(a_size, b_size));
  std::size_t end = WholeLinesEnd(a.substr(0, equal));
  if (end == 0) return false;
  std::string_view lines = a.substr(0, end);
  AddLastLines(lines, std::min(case_lines_, RecentLines::kMostLines), a_recent_, b_recent_);
  auto count = static_cast<LineNumber>(
      CountLineEnds(reinterpret_cast<const unsigned char*>(lines.data()), lines.size()).line_ends);
  a_.Consume(end);
  b_.Consume(end);
  a_lines_.Passed(count);
  b_lines_.Passed(count);
  pacer_.Step(a_.consumed());
  return true;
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
  return SettleGap(*best);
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
  if (a_pairs_.size() < a_lines) a_pairs_.resize(a_lines);
  if (b_pairs_.size() < b_lines) b_pairs_.resize(b_lines);
  a_kin_likeness_.resize(std::max(a_kin_likeness_.size(), a_lines));
  b_kin_likeness_.resize(std::max(b_kin_likeness_.size(), b_lines));
  a_made_.assign(a_lines, false);
  b_made_.assign(b_lines, false);
  const GapSide a{a_lines_, a_recent_, a_doubled_, a_pairs_, a_kin_likeness_, a_made_};
  const GapSide b{b_lines_, b_recent_, b_doubled_, b_pairs_, b_kin_likeness_, b_made_};
  MarkDoubles(a, a_lines);
  MarkDoubles(b, b_lines);
  // The common gap, a line keyed with slips, without weighing pairs; and
  // one shorter than a record, which no record skipped or doubled makes.
  if (a_lines == b_lines && (OneForOne(a_lines) || a_lines < case_lines_)) {
    GapPlan plan{a_lines, b_lines, 0, std::vector<GapStep>(a_lines, GapStep::Paired)};
    for (std::size_t i = 0; i < a_lines; ++i) {
      if (a_doubled_[i] || b_doubled_[i]) return std::nullopt;
      // A pair not surely alike is as unsure as two lines without one.
      if (!a_lines_.Same(i, b_lines_, i) && !SurelyAlike(i)) plan.unsure += 2;
    }
    return plan;
  }
  const bool record_fits = std::max(a_lines, b_lines) >= case_lines_;
  auto likeness = [&](std::size_t i, std::size_t j) {
    if (a_lines_.Same(i, b_lines_, j)) return 1.0;
    double like = PairsOf(a, i).LikenessTo(PairsOf(b, j));
    // A copy of the record before is keyed twice, unless the other file
    // has the twin too, keyed with slips.
    if ((a_doubled_[i] || b_doubled_[j]) && like < kSureLikeness) return 0.0;
    // Where no whole record fits, no record was skipped for another.
    if (!record_fits) return like;
    return like > std::max(a_kin_likeness_[i], b_kin_likeness_[j]) + kBeyondKin ? like : 0.0;
  };
  std::optional<std::vector<GapStep>> steps = PairGap(a_lines, b_lines, likeness);
  if (!steps) return std::nullopt;
  PairShortOfARecord(*steps);
  GapPlan plan{a_lines, b_lines, 0, std::move(*steps)};
  std::size_t i = 0, j = 0;
  for (GapStep step : plan.steps) {
    if (step != GapStep::Paired) {
      ++plan.unsure;
    } else if (double like = likeness(i, j); like < kSureLikeness) {
      // A pair of lines not alike is as unsure as two lines without one.
      plan.unsure += like > kMinLikeness ? 1 : 2;
    }
    i += step != GapStep::OnlyB;
    j += step != GapStep::OnlyA;
  }
  return plan;
}

void LineAligner::PairShortOfARecord(std::vector<GapStep>& steps) const {
  std::size_t i = 0, j = 0;
  for (std::size_t s = 0; s < steps.size();) {
    if (steps[s] == GapStep::Paired) {
      ++s, ++i, ++j;
      continue;
    }
    std::size_t end = s, a_only = 0, b_only = 0;
    for (; end < steps.size() && steps[end] != GapStep::Paired; ++end) {
      ++(steps[end] == GapStep::OnlyA ? a_only : b_only);
    }
    bool doubled = false;
    for (std::size_t k = 0; k < a_only; ++k) doubled = doubled || a_doubled_[i + k];
    for (std::size_t k = 0; k < b_only; ++k) doubled = doubled || b_doubled_[j + k];
    if (a_only == b_only && a_only < case_lines_ && !doubled) {
      std::fill(steps.begin() + static_cast<std::ptrdiff_t>(s),
                steps.begin() + static_cast<std::ptrdiff_t>(s + a_only), GapStep::Paired);
      steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(s + a_only),
                  steps.begin() + static_cast<std::ptrdiff_t>(end));
      end = s + a_only;
    }
    i += a_only, j += b_only;
    s = end;
  }
}

bool LineAligner::OneForOne(std::size_t lines) {
  for (std::size_t i = 0; i < lines; ++i) {
    if (a_lines_.Same(i, b_lines_, i)) continue;
    if (a_doubled_[i] || b_doubled_[i] || !SurelyAlike(i)) return false;
  }
  return true;
}

bool LineAligner::SurelyAlike(std::size_t i) {
  std::string_view line = a_lines_.Text(i);
  std::optional<ColumnsApart> apart = CompareColumns(line, b_lines_.Text(i));
  if (!apart) return false;
  // The columns in which the line differs from its kin are its own; a
  // slip leaves most of them as they were.
  const std::size_t enough = std::max(apart->differing * 4, kShortLineChars + 1);
  if (apart->chars < enough) return false;
  const GapSide a{a_lines_, a_recent_, a_doubled_, a_pairs_, a_kin_likeness_, a_made_};
  for (bool after : {true, false}) {
    std::optional<std::string_view> kin = Kin(a, i, after);
    std::optional<ColumnsApart> from_kin = kin ? CompareColumns(line, *kin, enough) : std::nullopt;
    if (from_kin && from_kin->differing < enough) return false;
  }
  return true;
}

void LineAligner::MarkDoubles(GapSide side, std::size_t lines) {
  side.doubled.assign(lines, false);
  const std::size_t record = case_lines_;
  if (record > RecentLines::kMostLines) return;
  const StoredLines& held = side.lines;
  const StoredLines& before = side.recent.lines();
  // Line `i` of the gap is line `k` before it, counting back from the gap's start.
  auto same_as_before = [&](std::size_t i, std::size_t back) {
    if (i >= back) return held.Same(i, held, i - back);
    std::size_t from_end = back - i;
    return from_end <= before.count() && held.Same(i, before, before.count() - from_end);
  };
  // A copy may run on past the gap, into the lines held after it.
  for (std::size_t k = 0; k < lines && k + record <= held.count(); ++k) {
    if ((held.first() - 1 + static_cast<LineNumber>(k)) % static_cast<LineNumber>(record) != 0) {
      continue;
    }
    bool copy = true;
    for (std::size_t t = 0; t < record && copy; ++t) copy = same_as_before(k + t, record);
    if (!copy || TwinAcross(k)) continue;
    std::size_t end = std::min(k + record, lines);
    std::fill(side.doubled.begin() + static_cast<std::ptrdiff_t>(k),
              side.doubled.begin() + static_cast<std::ptrdiff_t>(end), true);
    k += record - 1;
  }
}

bool LineAligner::TwinAcross(std::size_t k) {
  // A line in four of a record may be keyed with slips past telling.
  std::size_t unlike = 0;
  for (std::size_t i = k; i < k + case_lines_; ++i) {
    if (i >= a_lines_.count() || i >= b_lines_.count()) return false;
    if (!a_lines_.Same(i, b_lines_, i) && !SurelyAlike(i) && ++unlike > case_lines_ / 4) {
      return false;
    }
  }
  return true;
}

std::optional<std::string_view> LineAligner::Kin(GapSide side, std::size_t i, bool after) const {
  const std::string_view line = side.lines.Text(i);
  std::optional<std::string_view> kin;
  if (after) {
    if (i + case_lines_ < side.lines.count()) kin = side.lines.Text(i + case_lines_);
  } else if (i >= case_lines_) {
    kin = side.lines.Text(i - case_lines_);
  } else if (case_lines_ - i <= side.recent.count()) {
    kin = side.recent.lines().Text(side.recent.count() - (case_lines_ - i));
  }
  // A record the same as the one next to it tells nothing of the layout.
  if (kin && *kin == line) kin.reset();
  return kin;
}

const CharPairs& LineAligner::PairsOf(GapSide side, std::size_t i) {
  if (!side.made[i]) {
    CharPairs& pairs = side.pairs[i];
    pairs.Of(side.lines.Text(i));
    side.kin_likeness[i] = 0;
    for (bool after : {true, false}) {
      std::optional<std::string_view> kin = Kin(side, i, after);
      if (!kin) continue;
      kin_.Of(*kin);
      // A kin as alike as a slip is a record repeated, keyed with slips.
      double like = kin_.LikenessTo(pairs);
      if (like < kSureLikeness) side.kin_likeness[i] = std::max(side.kin_likeness[i], like);
    }
    side.made[i] = true;
  }
  return side.pairs[i];
}

void LineAligner::SlideRuns(GapPlan& plan) {
  std::vector<GapStep>& steps = plan.steps;
  for (std::size_t more = 0;
       more < kNeighbourhood && Holds({a_, a_lines_}, plan.a_lines) &&
       Holds({b_, b_lines_}, plan.b_lines) && a_lines_.Same(plan.a_lines, b_lines_, plan.b_lines);
       ++more) {
    steps.push_back(GapStep::Paired);
    ++plan.a_lines;
    ++plan.b_lines;
  }
  std::size_t i = 0, j = 0;
  for (std::size_t s = 0; s < steps.size();) {
    if (steps[s] == GapStep::Paired) {
      ++s, ++i, ++j;
      continue;
    }
    const GapStep kind = steps[s];
    const StoredLines& lines = kind == GapStep::OnlyA ? a_lines_ : b_lines_;
    std::size_t& at = kind == GapStep::OnlyA ? i : j;
    std::size_t run = 1;
    while (s + run < steps.size() && steps[s + run] == kind) ++run;
    // Back as far as identical lines allow, then the places forward.
    while (s > 0 && steps[s - 1] == GapStep::Paired && at > 0 &&
           lines.Same(at - 1, lines, at + run - 1)) {
      steps[s - 1] = kind;
      steps[s + run - 1] = GapStep::Paired;
      --s, --i, --j;
    }
    std::size_t forward = 0;
    while (s + run + forward < steps.size() && steps[s + run + forward] == GapStep::Paired &&
           lines.Same(at + forward, lines, at + run + forward)) {
      ++forward;
    }
    std::size_t taken = forward;
    for (std::size_t t = forward + 1; t-- > 0;) {
      LineNumber line = lines.first() + static_cast<LineNumber>(at + t);
      if ((line - 1) % static_cast<LineNumber>(case_lines_) == 0) {
        taken = t;
        break;
      }
    }
    std::fill_n(steps.begin() + static_cast<std::ptrdiff_t>(s), taken, GapStep::Paired);
    std::fill_n(steps.begin() + static_cast<std::ptrdiff_t>(s + taken), run, kind);
    std::fill_n(steps.begin() + static_cast<std::ptrdiff_t>(s + taken + run), forward - taken,
                GapStep::Paired);
    i += taken, j += taken, at += run;
    s += taken + run;
  }
}

bool LineAligner::SettleGap(GapPlan& plan) {
  SlideRuns(plan);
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
  for (std::size_t k = plan.a_lines - std::min(plan.a_lines, RecentLines::kMostLines);
       k < plan.a_lines; ++k) {
    a_recent_.AddFrom(a_lines_, k);
  }
  for (std::size_t k = plan.b_lines - std::min(plan.b_lines, RecentLines::kMostLines);
       k < plan.b_lines; ++k) {
    b_recent_.AddFrom(b_lines_, k);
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
