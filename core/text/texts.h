// Every fixed Japanese text of the program, in UTF-8. Texts that are written
// into files are encoded to code page 932 where they are used.
#pragma once

#include <string_view>

namespace verify::texts {

// Input check.
inline constexpr std::string_view kEnterFileNames = "ファイル名を入力してください。";
inline constexpr std::string_view kEnterFileNamesTitle = "ファイル名が入力されていません。";
inline constexpr std::string_view kSameFile = "同じファイルです。";
// A general title; EndRunOutOfMemory takes it, as kFileErrorTitle would point to a file.
inline constexpr std::string_view kErrorTitle = "エラー";
// Spells out cmp_out.txt, as several texts here do; they have to change along with
// kMarkedCopyName.
inline constexpr std::string_view kMarkedCopyAsInput =
    "cmp_out.txtは比較結果の出力先のため、比較するファイルに指定できません。";
// States the range 1 to 32767 in words, so it has to agree with the check of the input.
inline constexpr std::string_view kBadCaseLines =
    "1ケースの行数には1から32767までの整数を入力してください。";
inline constexpr std::string_view kBadCaseLinesTitle = "入力エラー";
// MessageFor gives this for an input that cannot be opened and also for one that is not a regular
// file.
inline constexpr std::string_view kFileNotFound = "ファイルが見つかりません。";
inline constexpr std::string_view kFileErrorTitle = "ファイルエラー";
// About the number of lines in the files; kColumnsDiffer is about the columns within a line.
inline constexpr std::string_view kLineCountsDiffer =
    "各ファイルの行数が違います。確認して下さい。";
inline constexpr std::string_view kWarningTitle = "警告";
inline constexpr std::string_view kAskSaveLineList = "行の過不足の一覧を保存しますか？";
inline constexpr std::string_view kLineListName = "lines.txt";
// Message texts break lines with CRLF, as ComposeSummary does; kUsage has a bare line feed.
inline constexpr std::string_view kNameNotExact =
    "ファイル名に文字として読めないバイトが含まれているため、このファイルは使えません。\r\n"
    "ファイル名を変えてから、もう一度指定してください。";
// A question, not a refusal: the operator may compare such a file all the same.
inline constexpr std::string_view kFileANotShiftJis =
    "ファイルAはShift_JISのテキストではないようです。このまま比較しますか。";
inline constexpr std::string_view kFileBNotShiftJis =
    "ファイルBはShift_JISのテキストではないようです。このまま比較しますか。";
// For another comparison that is writing the same file; a write that fails is
// kMarkedCopyWriteFailed.
inline constexpr std::string_view kMarkedCopyBusy =
    "別の比較がこのフォルダのcmp_out.txtを書き込んでいます。";

// Failures inside a running check.
inline constexpr std::string_view kReadFailed = "ファイルの読み込み中にエラーが発生しました。";
// Says that the change came during the comparison; a change after the decisions has
// kChangedSinceReview.
inline constexpr std::string_view kFileChanged =
    "比較の途中でファイルが変更されました。確認して下さい。";
// MessageFor returns this for the marked copy before it looks at the kind, so a failure to open or
// close it reads the same.
inline constexpr std::string_view kMarkedCopyWriteFailed =
    "比較結果ファイルcmp_out.txtを書き込めませんでした。";
// Also stands for a temporary file that could not be opened, though its words speak of writing.
inline constexpr std::string_view kTemporaryFileFailed =
    "作業用の一時ファイルを書き込めませんでした。";
// Fits the failure that OpenConversions throws, which comes before any file of the run is opened.
inline constexpr std::string_view kConversionsUnavailable =
    "文字コードの変換を準備できませんでした。";
// A whole sentence that stands by itself; kOutOfMemory is the short form that follows a file's
// name.
inline constexpr std::string_view kOutOfMemoryMessage =
    "メモリが足りないため、比較を続けられません。";

// Causes, after a file's name on a message's second line.
inline constexpr std::string_view kCannotRead = "読み取りの権限がありません";
// The causes have no closing "。", as they are phrases and not sentences of their own.
inline constexpr std::string_view kCannotWrite = "書き込みの権限がありません";
inline constexpr std::string_view kIsFolder = "フォルダです";
// The message for such an input is kFileNotFound, so it takes a cause like this to tell that
// something is there under the name.
inline constexpr std::string_view kNotRegular = "通常のファイルではありません";
inline constexpr std::string_view kTooManyOpenFiles = "開いているファイルが多すぎます";
inline constexpr std::string_view kOutOfMemory = "メモリが足りません";
inline constexpr std::string_view kDiskFull = "ディスクがいっぱいです";
inline constexpr std::string_view kNoSuchFile = "ファイルが見つかりません";
// Making a file normally fails as "not found" because its folder is missing, so kNoSuchFile would
// mislead there.
inline constexpr std::string_view kNoSuchFolder =
    "フォルダが見つかりません";  // where a file is made
inline constexpr std::string_view kNameTooLong = "名前が長すぎます";
inline constexpr std::string_view kReadOnlyFileSystem = "読み取り専用のファイルシステムです";
inline constexpr std::string_view kInputOutputError = "入出力エラーです";
inline constexpr std::string_view kWasChanged = "ファイルが変更されました";
// Ends in a space, so that the number can follow directly.
inline constexpr std::string_view kErrorNumber = "エラー番号 ";

// Column-count check.
inline constexpr std::string_view kColumnsMatch =
    "各行の列数の比較が問題なく終了しました。\r\nデータの比較に移ります。";
inline constexpr std::string_view kColumnsDiffer =
    "列数の違う行がありました。訂正してから、もう一度実行してください。";
inline constexpr std::string_view kColumnCheckTitle = "列数比較の終了";
inline constexpr std::string_view kAskSaveLog = "ログをファイルに保存しますか。";
inline constexpr std::string_view kSaveLogTitle = "ログの保存";
inline constexpr std::string_view kLogSaveFailed = "ログファイルを保存できませんでした。";
// Names the files that NamesRunFile looks for: both inputs and the marked copy.
inline constexpr std::string_view kLogOverRunFile =
    "比較するファイルやcmp_out.txtにはログを保存できません。";
inline constexpr std::string_view kColumnLogName = "Log.txt";
// The question that the cancel buttons of the running checks announce in kAccessibleTexts.
inline constexpr std::string_view kAskContinue = "比較を続けますか。";
inline constexpr std::string_view kConfirmTitle = "確認";
// After the answer not to go on, by whether a marked copy of an earlier run is there.
inline constexpr std::string_view kStoppedEarlierKept =
    "比較を中止しました。以前のcmp_out.txtはそのまま残っています。";
// Must not be mixed up with kStoppedEarlierKept: there a cmp_out.txt exists but comes from an
// earlier run, here there is none.
inline constexpr std::string_view kStoppedNoneWritten =
    "比較を中止しました。cmp_out.txtは作成されていません。";
inline constexpr std::string_view kStoppedTitle = "比較の中止";

// Log pieces.
inline constexpr std::string_view kFileAHeader = "File A : ";
// As long as kFileAHeader, so the two paths start in the same column.
inline constexpr std::string_view kFileBHeader = "File B : ";
// Starts with the counter for lines, so the number goes directly in front: "12行目の列数が違います。".
inline constexpr std::string_view kColumnCountDiffers = "行目の列数が違います。";
inline constexpr std::string_view kEntryLine = "行目(";
inline constexpr std::string_view kEntryCase = "人目)の";
inline constexpr std::string_view kEntryColumn = "列目が違います。";
// The four spaces set the value in under its entry; the value follows the colon without a space.
inline constexpr std::string_view kEntryValueA = "    ファイルAの値:";
inline constexpr std::string_view kEntryValueB = "    ファイルBの値:";
// The list of lines that one file has and the other lacks.
inline constexpr std::string_view kOnlyInA = "ファイルAにだけある行：";
inline constexpr std::string_view kOnlyInB = "ファイルBにだけある行：";
// Closes the bracket that kEntryLine opens, without the "の" of kEntryCase, as no column follows:
// "12行目(3人目)".
inline constexpr std::string_view kListCase = "人目)";
inline constexpr std::string_view kListTextIndent = "    ";
// Tells the reader that the line goes on, so a cut text is not taken for the whole line.
inline constexpr std::string_view kListTextCut = "…（以下略）";
// Joined with the next two pieces around two line numbers: "ファイルAの10行目、ファイルBの12行目から先は、" and so on.
inline constexpr std::string_view kPartedA = "ファイルAの";
inline constexpr std::string_view kPartedB = "行目、ファイルBの";
inline constexpr std::string_view kPartedAfter = "行目から先は、行の対応を付けられませんでした。";
inline constexpr std::string_view kMarkedCopyName = "cmp_out.txt";
// Differs from kColumnLogName only in the case of its first letter, so both name one file where
// the file system ignores case.
inline constexpr std::string_view kDataLogName = "log.txt";

// Summary.
inline constexpr std::string_view kSummaryDone = "データの比較が終了しました。";
inline constexpr std::string_view kNoDifferences = "ファイルに違いはありませんでした。";
// Has no space at its end, as ComposeSummary puts the number directly between this and
// kDifferencesAfter.
inline constexpr std::string_view kDifferencesBefore = "ファイルに";
inline constexpr std::string_view kDifferencesAfter = "個間違いがありました。訂正してください。";
// Added only where there are differences, on a line of its own after the count.
inline constexpr std::string_view kSeeLog = "詳細はログファイルに記載されます。";
// Closes the summary after an empty line, with or without differences.
inline constexpr std::string_view kAskSaveDataLog = "ログファイルを保存しますか？";

// Review of the differing lines: the decisions file, the reconciled file,
// the audit log.
inline constexpr std::string_view kDecisionsSuffix = ".decisions.txt";
inline constexpr std::string_view kDecisionsUnreadable = "判定ファイルを読み込めませんでした。";
// The line number goes in front and one of the reasons below follows: "7行目: 行番号が小さい順に並んでいません".
inline constexpr std::string_view kDecisionsAtLine = "行目: ";
inline constexpr std::string_view kNotDecisionsFile = "判定ファイルではありません";
// For a decisions file in a format this program cannot read; kNotDecisionsFile is for a file that
// is none at all.
inline constexpr std::string_view kDecisionsOtherVersion =
    "この版のプログラムでは読めない形式の判定ファイルです";
// One text for three entries, so it does not tell which of them is missing.
inline constexpr std::string_view kDecisionsMissingHeader =
    "ファイルA、ファイルBまたは1ケースの行数の記載がありません";
inline constexpr std::string_view kDecisionsBadField = "記載の形式が正しくありません";
// The doubled backslash is C++ spelling; the reader sees a single one.
inline constexpr std::string_view kDecisionsBadEscape = "「\\」の後の記載が正しくありません";
// A decision holds the text of one line, and a line end inside would make two of it.
inline constexpr std::string_view kDecisionsLineEndInText = "行の内容に改行が含まれています";
inline constexpr std::string_view kDecisionsOutOfOrder = "行番号が小さい順に並んでいません";
inline constexpr std::string_view kChangedSinceReview =
    "判定の後でファイルが変更されました。確認して下さい。";
// Takes the line number in front, like kEntryLine.
inline constexpr std::string_view kLineNotAsDecided = "行目が判定したときと違います";
// Adds the decisions file to the files that kLogOverRunFile names.
inline constexpr std::string_view kReconciledOverRunFile =
    "比較するファイル、cmp_out.txtや判定ファイルには訂正済みファイルを保存できません。";
inline constexpr std::string_view kLogOverDecisions = "判定ファイルにはログを保存できません。";
// Names the option, for the command line; kLogOverDecisions says the same without it.
inline constexpr std::string_view kLogIsDecisionsFile = "--log には判定ファイルを指定できません。";
inline constexpr std::string_view kReconciledFailed = "訂正済みファイルを書き込めませんでした。";
inline constexpr std::string_view kReconciledWritten = "訂正済みファイルを書き込みました: ";
// With 4 lines left undecided the two pieces give "判定のない違いが4行ありました。その行はファイルAのままです。".
inline constexpr std::string_view kUndecidedBefore = "判定のない違いが";
inline constexpr std::string_view kUndecidedAfter = "行ありました。その行はファイルAのままです。";
// Needs a column number in front; kAuditWholeLine stands without one, as it covers the line.
inline constexpr std::string_view kAuditColumn = "列目を確定しました。";
inline constexpr std::string_view kAuditWholeLine = "行全体を確定しました。";
// This and the next two tell where the value came from: File A, File B or the operator's own
// typing.
inline constexpr std::string_view kAuditChosenA = "    確定した値(ファイルA):";
inline constexpr std::string_view kAuditChosenB = "    確定した値(ファイルB):";
inline constexpr std::string_view kAuditChosenOwn = "    確定した値(入力):";
inline constexpr std::string_view kAuditWhen = "    日時:";
inline constexpr std::string_view kAuditWho = "    担当者:";
inline constexpr std::string_view kAuditNothingDecided = "確定した行はありません。";

// File dialogs.
inline constexpr std::string_view kOpenFilter =
    "データファイル (*.dat)|*.dat|テキストファイル (*.txt)|*.txt|すべてのファイル (*.*)|*.*";
// The save dialogs of both logs: the first type keeps the code page, the
// second converts the log for editors that expect UTF-8.
inline constexpr std::string_view kLogFilter =
    "テキストファイル Shift_JIS (*.txt)|*.txt|テキストファイル UTF-8 (*.txt)|*.txt";
// Counts the types of kLogFilter from 1. Both have the pattern *.txt, so only this number tells
// them apart, and it has to follow any change of their order.
inline constexpr int kLogFilterUtf8 = 2;

// Screens.
inline constexpr std::string_view kFileLoadCaption = "ファイルの読み込み";
inline constexpr std::string_view kFileLoadPrompt = "比較する2つのファイル名を入力してください。";
inline constexpr std::string_view kFileALabel = "ファイルA：";
inline constexpr std::string_view kFileBLabel = "ファイルB：";
// The field may stay empty, which counts as 1, as its entry in kAccessibleTexts says.
inline constexpr std::string_view kCaseLinesLabel = "1ケースの行数：";
inline constexpr std::string_view kBrowse = "参照";
inline constexpr std::string_view kNext = "次へ";
inline constexpr std::string_view kCancel = "キャンセル";
inline constexpr std::string_view kMsgCaption = "確認";
inline constexpr std::string_view kMsgPrompt = "各行の列数を比較します。よろしいですか。";
inline constexpr std::string_view kProceed = "よろしい";
inline constexpr std::string_view kBack = "戻る";
inline constexpr std::string_view kWork1Caption = "列数を比較中";
inline constexpr std::string_view kWorking = "現在、比較中";
inline constexpr std::string_view kMsg2Caption = "データの比較の開始";
// The second of two such questions; kMsgPrompt asks before the columns are compared, this one
// before the data.
inline constexpr std::string_view kMsg2Prompt = "データの比較を行います。よろしいですか。";
inline constexpr std::string_view kQuit = "終了";
inline constexpr std::string_view kWork2Caption = "データを比較中";
inline constexpr std::string_view kEndCaption = "終了";
inline constexpr std::string_view kYes = "はい";
inline constexpr std::string_view kNo = "いいえ";
inline constexpr std::string_view kThanks = "お疲れ様でした。\r\nこれですべて終了です。";

// Review window.
inline constexpr std::string_view kReview = "違いを確認する";
inline constexpr std::string_view kReviewCaption = "違いの確認";
inline constexpr std::string_view kReviewColumnLine = "行";
inline constexpr std::string_view kReviewColumnCase = "ケース";
// Counts characters, not bytes, so a two-byte character that differs is one.
inline constexpr std::string_view kReviewColumnCount = "違う文字数";
inline constexpr std::string_view kReviewColumnFirst = "最初の列";
inline constexpr std::string_view kReviewColumnDecision = "決定";
inline constexpr std::string_view kReviewChoseA = "ファイルA";
inline constexpr std::string_view kReviewChoseB = "ファイルB";
inline constexpr std::string_view kReviewChoseOwn = "入力";
inline constexpr std::string_view kReviewListName = "違いのある行の一覧";
// Read out in place of what can be seen, so it has to stay true to the keys and the layout of the
// window.
inline constexpr std::string_view kReviewListDescription =
    "違いのある行。上下の矢印キーで選ぶと、その行のファイルAとファイルBが下に表示されます";
// With 20 lines, 5 of them undecided, the three pieces give "違いのある行: 20 行（未決定 5 行）".
inline constexpr std::string_view kReviewCountBefore = "違いのある行: ";
inline constexpr std::string_view kReviewCountMiddle = " 行（未決定 ";
inline constexpr std::string_view kReviewCountAfter = " 行）";
// Starts with a full-width space, so it can follow other text on the same line.
inline constexpr std::string_view kReviewSearching = "　違いを探しています…";
// The label names its shortcut, as kReviewGoTo does; it has to change with the key that is really
// bound.
inline constexpr std::string_view kReviewUndecidedOnly = "未決定の行だけ表示 (Ctrl+U)";
inline constexpr std::string_view kReviewGoToLine = "行";
inline constexpr std::string_view kReviewGoToCase = "ケース";
inline constexpr std::string_view kReviewGoTo = "移動 (Ctrl+G):";
inline constexpr std::string_view kReviewContext = "同じケースの他の行も表示";
inline constexpr std::string_view kReviewTakeA = "ファイルAの行にする";
inline constexpr std::string_view kReviewTakeB = "ファイルBの行にする";
inline constexpr std::string_view kReviewTakeOwn = "入力した文字列にする";
inline constexpr std::string_view kReviewOwnLabel = "正しい文字列:";
inline constexpr std::string_view kReviewClickHint =
    "ファイルAまたはファイルBの文字をクリックすると、その文字を正しい文字列に取り込みます。";
inline constexpr std::string_view kReviewPosition = "行 ";
inline constexpr std::string_view kReviewPositionCase = "　ケース ";
inline constexpr std::string_view kReviewPositionColumn = "　列 ";
// Speaks of the number asked for and those after it; a difference further up may still exist.
inline constexpr std::string_view kReviewNotFound =
    "その番号から後に、表示できる違いはありません。";
// The text goes into a Shift_JIS file, where cp932::Encode would turn such a character into "?".
inline constexpr std::string_view kReviewOwnNotCp932 =
    "Shift_JISで表せない文字が含まれているため、この文字列にはできません。";
inline constexpr std::string_view kReviewTitle = "違いの確認";
inline constexpr std::string_view kReviewSaveReconciled = "訂正済みファイルを保存";
inline constexpr std::string_view kReviewSaveAudit = "監査ログを保存";
inline constexpr std::string_view kSaveReconciledTitle = "訂正済みファイルの保存";
inline constexpr std::string_view kAskSaveUndecided = "このまま保存しますか。";
// Goes in front of a file name: data.dat becomes "訂正済み_data.dat".
inline constexpr std::string_view kReconciledPrefix = "訂正済み_";
inline constexpr std::string_view kAuditLogName = "audit_log.txt";
// Tells the operator that the decision is still on the screen but in no file.
inline constexpr std::string_view kDecisionsSaveFailed =
    "判定ファイルを保存できませんでした。この判定は画面の中だけに残ります。";

// Command line and batch mode.
inline constexpr std::string_view kProgramName = "double-entry-verifier";
// The files of kLogOverRunFile again, here with the option to correct.
inline constexpr std::string_view kLogIsRunFile =
    "--log にはファイルA、ファイルB、cmp_out.txtを指定できません。";
inline constexpr std::string_view kStandardOutputFailed = "標準出力に書き込めませんでした。";
// Promises the exit codes 0, 1 and 2 for a comparison and 0 and 2 for --apply, so it has to change
// with the code that returns them.
inline constexpr std::string_view kUsage =
    "使い方: double-entry-verifier [オプション] [ファイルA [ファイルB]]\n"
    "        double-entry-verifier --batch [オプション] ファイルA ファイルB\n"
    "        double-entry-verifier --batch --apply 判定ファイル --out ファイル ファイルA "
    "ファイルB\n"
    "\n"
    "二重入力された2つのファイル（Shift_JIS）を、行数、各行の列数、文字の順に比較します。\n"
    "ファイルを指定すると、画面の入力欄に入れて起動します。\n"
    "--batch では画面を出さずに比較し、終了コードで結果を返します:\n"
    "  0 違いなし、1 違いあり（行数、列数またはデータ）、2 エラー。\n"
    "--apply では訂正済みファイルを書き込み、0 書き込んだ、2 エラーを返します。\n";
inline constexpr std::string_view kOptionsHeading = "オプション:";
inline constexpr std::string_view kHelpOption = "このヘルプを表示して終了します。";
inline constexpr std::string_view kVersionOption = "バージョンを表示して終了します。";
inline constexpr std::string_view kBatchOption =
    "画面を出さずに比較します。結果は標準出力に、エラーは標準エラー出力に書きます。";
inline constexpr std::string_view kSummaryOption =
    "結果をタブで区切った1行にして標準出力に書きます。";
inline constexpr std::string_view kQuietOption =
    "標準出力に何も書きません。結果は終了コードだけで返します。";
// One asks for a line on standard output, the other for none, so they cannot both be met.
inline constexpr std::string_view kSummaryWithQuiet =
    "--summary と --quiet は一緒には指定できません。";
inline constexpr std::string_view kLinesPerCaseOption = "1ケースの行数（既定は1）。";
inline constexpr std::string_view kLinesPerCaseValue = "行数";
// One option for three kinds of log: the list of lines, of column counts or of data differences.
inline constexpr std::string_view kLogOption =
    "ログ（行の過不足の一覧、列数の違う行の一覧、またはデータの違いの一覧）をファイルに保存します"
    "。";
inline constexpr std::string_view kLogValue = "ファイル";
// The two values and the default are spelled out here and the values again in kBadLogEncoding; all
// must match what is accepted.
inline constexpr std::string_view kLogEncodingOption =
    "保存するログの文字コード: shift_jis（既定）または utf-8。";
inline constexpr std::string_view kLogEncodingValue = "文字コード";
inline constexpr std::string_view kApplyOption =
    "比較せずに、判定ファイルの判定をファイルAに当てた訂正済みファイルを --out に書き込みます。";
inline constexpr std::string_view kApplyValue = "判定ファイル";
inline constexpr std::string_view kOutOption = "--apply で書き込む訂正済みファイル。";
// The two options need each other, so kOutNeedsApply covers the opposite case.
inline constexpr std::string_view kApplyNeedsOut = "--apply には --out も指定してください。";
inline constexpr std::string_view kOutNeedsApply = "--out は --apply と一緒に指定してください。";
// Ends in a colon and a space, as the option's name follows; the other texts about a single option
// end the same way.
inline constexpr std::string_view kOptionNotWithApply =
    "このオプションは --apply と一緒には指定できません: ";
inline constexpr std::string_view kFileAArgument = "ファイルA";
inline constexpr std::string_view kFileBArgument = "ファイルB";
inline constexpr std::string_view kUnknownOption = "不明なオプションです: ";
inline constexpr std::string_view kTooManyFiles = "指定できるファイルは2つまでです。";
inline constexpr std::string_view kBatchNeedsTwoFiles =
    "--batch にはファイルAとファイルBを指定してください。";
inline constexpr std::string_view kOptionNeedsBatch =
    "このオプションは --batch と一緒に指定してください: ";
inline constexpr std::string_view kOptionTwice = "同じオプションが2回指定されています: ";
inline constexpr std::string_view kMissingValue = "オプションに値が指定されていません: ";
inline constexpr std::string_view kEmptyValue = "オプションの値が空です: ";
// Only the screens refuse such a name, so the text points to --batch instead of asking for a new
// name.
inline constexpr std::string_view kNameNotUtf8 =
    "ファイル名にUTF-8でないバイトが含まれているため、画面では開けません。"
    "--batch で比較できます。";
inline constexpr std::string_view kBadLogEncoding =
    "--log-encoding には shift_jis または utf-8 を指定してください。";
inline constexpr std::string_view kSeeHelp = "使い方は --help で表示されます。";
inline constexpr std::string_view kNoDisplay =
    "画面を表示できません。ディスプレイのない環境では --batch で比較できます。";
inline constexpr std::string_view kScreensCannotStart = "画面を起動できません: ";
// A notice more than an error: it says that parts of the file dialogs appear in English.
inline constexpr std::string_view kNoQtTranslation =
    "Qtの日本語訳（qtbase_ja）が見つかりません。ファイルダイアログの一部は英語で表示されます。";

// Names and descriptions that assistive tools read out, by screen and control.
struct AccessibleText {
  // `screen` and `control` together pick an entry, while `name` and `description` are what is read
  // out.
  std::string_view screen, control, name, description;
};
// The control alone would not do as a key: barProgress occurs on three screens and cmdEnd on two,
// with other words each time.
inline constexpr AccessibleText kAccessibleTexts[] = {
    {"frmFileLoad", "txtFileAName", "ファイルA", "比較するファイルAの名前"},
    {"frmFileLoad", "cmdFileRef_0", "ファイルAを参照", "ファイルAをダイアログで選びます"},
    {"frmFileLoad", "txtFileBName", "ファイルB", "比較するファイルBの名前"},
    {"frmFileLoad", "cmdFileRef_1", "ファイルBを参照", "ファイルBをダイアログで選びます"},
    {"frmFileLoad", "txtCase", "1ケースの行数", "1ケースの行数。空欄のときは1です"},
    {"frmFileLoad", "cmdGo", "次へ", "入力を確かめ、2つのファイルの行数を比較します"},
    {"frmFileLoad", "barProgress", "進み具合", "行数の比較が済んだ割合"},
    {"frmFileLoad", "cmdEnd", "キャンセル",
     "比較せずに終了します。行数を数えている間は、比較を続けるかどうかを確かめます"},
    {"frmMSG", "cmdOK", "よろしい", "各行の列数の比較を始めます"},
    {"frmMSG", "cmdBack", "戻る", "ファイルの入力に戻ります"},
    {"frmWork1", "txtNum", "状況", "列数の比較の状況"},
    {"frmWork1", "barProgress", "進み具合", "列数の比較が済んだ割合"},
    {"frmWork1", "cmdCancel", "キャンセル", "比較を続けるかどうかを確かめます"},
    {"frmMSG2", "cmdOK2", "よろしい", "データの比較を始めます"},
    {"frmMSG2", "cmdCancel2", "終了", "比較せずに終了します"},
    {"frmWork2", "txtNum2", "状況", "データの比較の状況"},
    {"frmWork2", "barProgress", "進み具合", "データの比較が済んだ割合"},
    {"frmWork2", "cmdCancel3", "キャンセル", "比較を続けるかどうかを確かめます"},
    {"frmEnd", "txtEnd", "比較の結果", "比較の結果と、ログを保存するかどうかの問い"},
    {"frmEnd", "cmdYes", "はい", "ログファイルを保存します"},
    {"frmEnd", "cmdNo", "いいえ", "ログを保存せずに進みます"},
    {"frmEnd", "cmdReview", "違いを確認する", "違いのある行を1行ずつ確かめ、正しい値を決めます"},
    {"frmEnd3", "cmdEnd", "終了", "プログラムを終了します"},
};

// Message boxes.
inline constexpr std::string_view kOk = "OK";

}  // namespace verify::texts
