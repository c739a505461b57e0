// The wording table: every code has its words, every template's markers are
// filled by its arguments, every template is a source text its catalogue
// translates, and the filling itself.
#include <doctest/doctest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "readingwords.h"
#include "words.h"

using namespace planning;

namespace {

// A reading with one row note.
ReadingPlan readingOf(const ReadingPlan::RowNote &note)
{
    // Wraps the note so that readingNotesWords, which takes a whole reading, can word this one
    // note.
    ReadingPlan reading;
    reading.rows.push_back(note);
    return reading;
}

// The words of every code the table words, named for the failures.
std::vector<std::pair<std::string, Words>> everyCode()
{
    // Every loop below runs up to an enumerator named in its bound. A code added after that
    // enumerator is not visited until the bound is moved to it, so extend the bound together with
    // the enum.
    std::vector<std::pair<std::string, Words>> all;
    // The name and the number make the message of a failed check, as in "misread 3". Entries for
    // one code that differ in their arguments share that message.
    const auto add = [&](const std::string &name, int code, Words words) {
        all.emplace_back(name + " " + std::to_string(code), std::move(words));
    };
    // Stands for the values a user typed: each field gives its own name and a question mark, so a
    // wording that quotes a value has something to quote.
    const ValueOf valueOf = [](Field field) { return std::string(fieldName(field)) + "?"; };
    // Each pair of code and field is worded six times: three texts, one of them empty, under two
    // namings.
    for (int why = 0; why <= int(Misread::NotWholeKbps); ++why)
        for (int field = 0; field <= int(Field::Hours); ++field)
            for (const Naming naming : {Naming::Option, Naming::Column})
                for (const char *text : {"", "2.3M", "x"})
                    add("misread", why, misreadWords(Field(field), text, Misread(why), naming));
    for (int refusal = 0; refusal <= int(sizing::Refusal::TooLarge); ++refusal)
        add("refusal", refusal, refusalWords(sizing::Refusal(refusal), Naming::Column, valueOf));
    // Starts at 1, so the kind numbered 0 is not worded here.
    for (int kind = 1; kind <= int(Problem::Held); ++kind)
        add("problem", kind, problemWords({Problem::Kind(kind)}, Naming::Column, valueOf));
    for (int kind = 0; kind <= int(RowReason::DotThousands); ++kind) {
        if (kind == RowReason::Values || kind == RowReason::Plan)
            continue; // a group's problems, worded above
        // The numbers and the text are set for each kind, whether or not its wording uses them.
        // The same reason is then worded twice, first without a sheet and then with one.
        RowReason reason{RowReason::Kind(kind), 3, 5};
        reason.text = "D7";
        add("row reason", kind, heldWords({reason}));
        reason.sheet = "Sheet 1";
        add("row reason on a sheet", kind, heldWords({reason}));
    }
    using Note = ReadingPlan::RowNote;
    // The note starts at 4, so a last line of 4 makes a single row and 6 a span. One field and
    // three fields reach a singular and a plural wording, where there is one.
    for (int why = 0; why <= int(Note::LongFormat); ++why)
        for (const std::uint64_t last : {4, 6})
            for (const std::uint64_t fields : {1, 3}) {
                Note note(4, Note::Why(why), "D4");
                note.lastLine = last, note.fields = fields, note.otherLine = 2;
                add("row note", why, rowNoteWords(note));
                // The row must yield at least one note: at(0) throws on an empty list, which fails
                // the test case instead of passing over the code in silence.
                add("reading view's row note", why, readingNotesWords(readingOf(note)).at(0));
                note.sheet = "Sheet 1";
                add("reading view's row note on a sheet", why,
                    readingNotesWords(readingOf(note)).at(0));
            }
    for (int how = 0; how <= int(HeaderMatch::How::Empty); ++how)
        for (const std::uint64_t daysEach : {0, 7})
            add("column read", how,
                columnHowWords(
                    {"录像天数(周)", HeaderMatch::How(how), Column::Days, "w", daysEach}));
    // Takes the full product, eight entries for each pair of kind and problem, even for kinds
    // whose wording ignores some of these settings. A wording that begins to depend on one of them
    // is then covered already.
    for (int kind = 0; kind <= int(ReadRefusal::TextTooLarge); ++kind)
        for (int problem = 0; problem <= int(HeaderMatch::Problem::ByteUnit); ++problem)
            for (const bool withOptions : {false, true})
                for (const bool own : {false, true})
                    for (const std::uint64_t searched : {0, 8}) {
                        ReadRefusal refusal(ReadRefusal::Kind(kind), 2);
                        refusal.problem = HeaderMatch::Problem(problem);
                        refusal.ownColumn = own, refusal.searched = searched;
                        add("read refusal", kind, readWords(refusal, withOptions));
                    }
    for (int code = 0; code <= int(XlsxRefusal::TooManyStyles); ++code)
        add("workbook refusal", code, xlsxWords(XlsxRefusal(XlsxRefusal::Code(code))));
    for (int code = 0; code <= int(XlsxWriteRefusal::NotUtf8); ++code)
        for (const std::uint64_t row : {0, 4}) {
            XlsxWriteRefusal refusal(XlsxWriteRefusal::Code(code), 0, "xl/workbook.xml");
            refusal.row = row;
            add("write refusal", code, xlsxWriteWords(refusal, "plan.xlsx"));
            // Some refusals may have no words for saving. They are kept out here because the first
            // test case requires each entry to fill to a text that is not empty.
            if (!fill(savingWords(refusal)).empty())
                add("saving refusal", code, savingWords(refusal));
        }
    for (int reason = 0; reason <= int(EncodingReason::NeitherTells); ++reason)
        add("encoding reason", reason, encodingReasonWords(EncodingReason(reason)));
    // The missing reason has no enumerator, so it goes under -1, a number the loop above does not
    // use.
    add("encoding reason", -1, encodingReasonWords(std::nullopt));
    add("encoding", 0, encodingNoteWords("GB18030", EncodingReason::NeitherTells));
    add("undecodable", 0, undecodableWords(3, "UTF-8", EncodingReason::ValidUtf8));
    for (int kind = 0; kind <= int(RateFileProblem::NoRate); ++kind)
        add("rate file", kind, rateFileWords({RateFileProblem::Kind(kind), 3, "6MP"}));
    // One and two, here and for the cells below, reach both the singular and the plural.
    for (const std::uint64_t count : {1, 2})
        add("sites refused", int(count), sitesRefusedWords(count));
    for (const std::uint64_t cells : {1, 2})
        add("shown for format", int(cells), shownForFormatWords({cells, 3, "note"}));
    return all;
}

// The markers of a template: %1 as 1, %L2 as 2.
std::set<std::size_t> markers(const std::string &text)
{
    // A set, because a template may repeat a marker: "%1, %L2, %1" gives {1, 2}. The pattern takes
    // up to two digits, so "%12" is marker 12 and not marker 1 followed by a 2.
    std::set<std::size_t> found;
    static const std::regex marker("%L?([0-9]{1,2})");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), marker);
         it != std::sregex_iterator(); ++it)
        found.insert(std::stoul((*it)[1]));
    return found;
}

// Checks the words and, by recursion, the words nested in their arguments. A template must use
// exactly the markers 1 to the number of its arguments: with three arguments, "%1 %3" gives {1, 3}
// against {1, 2, 3} and fails. So both an argument that no marker shows and a marker that no
// argument fills are caught.
void checkFilled(const std::string &name, const Words &words)
{
    if (words.kind == Words::Template) {
        CHECK_MESSAGE(!words.text.empty(), name);
        std::set<std::size_t> expected;
        for (std::size_t n = 1; n <= words.args.size(); ++n)
            expected.insert(n);
        CHECK_MESSAGE(markers(words.text) == expected, (name + ": " + words.text));
    }
    if (words.kind == Words::Joined)
        CHECK_MESSAGE(!words.args.empty(), name);
    // Nested words are checked under the name of the outermost entry, which is the one to look for
    // in everyCode.
    for (const Words &arg : words.args)
        checkFilled(name, arg);
}

std::string unescaped(std::string text)
{
    // The ampersand must come last. "&amp;lt;" stands for the text "&lt;"; were "&amp;" replaced
    // first, the result would be taken for an entity in turn and end as "<".
    const std::pair<const char *, const char *> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    // Stepping past the character just put in keeps it out of the next search, so "&amp;amp;"
    // becomes "&amp;" and not "&".
    for (const auto &[entity, character] : entities)
        for (std::size_t at = 0; (at = text.find(entity, at)) != std::string::npos; ++at)
            text.replace(at, std::strlen(entity), character);
    return text;
}

// The text between open and close in text from at on, and where it ends;
// empty and npos when there is none.
std::string between(const std::string &text, const std::string &open, const std::string &close,
                    std::size_t &at)
{
    const std::size_t start = text.find(open, at);
    // A missing open passes its npos on to end, so the one test below covers both marks. An
    // element that is there but empty also returns an empty text; callers tell the two apart by
    // at.
    const std::size_t end = start == std::string::npos ? start : text.find(close, start);
    if (end == std::string::npos) {
        at = std::string::npos;
        return {};
    }
    // For "<name>A</name>" searched from 0, close is found at 7, at becomes 14 and the text
    // returned is the single character at 6.
    at = end + close.size();
    return text.substr(start + open.size(), end - start - open.size());
}

// The source texts of a Qt Linguist catalogue that have a finished
// translation, by context.
std::map<std::string, std::set<std::string>> translatedSources(const std::string &path)
{
    std::ifstream file(path);
    std::stringstream xml;
    xml << file.rdbuf();
    const std::string text = xml.str();
    // A file that cannot be opened also gives an empty text, so a wrong path stops the test here
    // and not with a failure for every template.
    REQUIRE(!text.empty());
    std::map<std::string, std::set<std::string>> sources;
    // The pass after the last context finds nothing, sets at to npos and so ends the loop. It
    // leaves an entry with an empty name and no texts in the map.
    for (std::size_t at = 0; at != std::string::npos;) {
        const std::string context = between(text, "<context>", "</context>", at);
        std::size_t in = 0;
        std::set<std::string> &texts =
            sources[unescaped(between(context, "<name>", "</name>", in))];
        while (in != std::string::npos) {
            // The opening marks of message and translation are left without their ">" so that tags
            // with attributes are found too. What between returns then starts with the rest of the
            // tag.
            const std::string message = between(context, "<message", "</message>", in);
            std::size_t part = 0;
            const std::string source = between(message, "<source>", "</source>", part);
            const std::string translation =
                between(message, "<translation", "</translation>", part);
            const std::size_t tag = translation.find('>');
            // Linguist marks unfinished and dropped translations with a type attribute, and those
            // do not count. "<translation></translation>" leaves just ">", where nothing follows
            // the tag, so an empty translation does not count either.
            if (tag != std::string::npos && tag + 1 < translation.size() &&
                translation.substr(0, tag).find("type=") == std::string::npos)
                texts.insert(unescaped(source));
        }
    }
    return sources;
}

} // namespace

TEST_CASE("every code has words, and its arguments fill every marker of its template")
{
    for (const auto &[name, words] : everyCode()) {
        CHECK_MESSAGE(!fill(words).empty(), name);
        checkFilled(name, words);
    }
}

TEST_CASE("every template of the table is a source text its catalogue translates")
{
    auto sources = translatedSources(WORDS_CATALOGUE);
    // Contexts found in both catalogues are united, so a template may be translated in either one.
    for (auto &[context, texts] : translatedSources(VIEW_CATALOGUE))
        sources[context].merge(texts);
    // Many codes share a template, and the set has each looked up once for its context.
    std::set<std::pair<std::string, std::string>> seen;
    const auto visit = [&](const char *context, const std::string &text) {
        seen.emplace(context, text);
    };
    for (const auto &[name, words] : everyCode())
        eachTemplate(words, visit);
    // everyCode calls neither fieldWords nor rowErrorWords, so their templates are visited here.
    for (int field = 0; field <= int(Field::Hours); ++field)
        eachTemplate(fieldWords(Field(field), Naming::Column), visit);
    eachTemplate(rowErrorWords(GroupText{"0", "x", "", ""}, {}, [](Field) { return ""; }), visit);
    // A floor against an empty success: if eachTemplate stopped reporting templates, the loop
    // below would have nothing to fail on.
    CHECK(seen.size() > 150);
    for (const auto &[context, text] : seen) {
        const auto found = sources.find(context);
        CHECK_MESSAGE((found != sources.end() && found->second.count(text) == 1),
                      (context + ": " + text));
    }
}

TEST_CASE("filling a template")
{
    // A small catalogue keyed by context and source text. It returns an empty string for a text it
    // lacks, and the cases show that fill then keeps the English, even when a nested part of the
    // sentence is translated.
    const Translate chinese = [](const char *context, const std::string &text) {
        const std::map<std::string, std::string> catalogue = {
            {"storage-plan|line %1", "第 %1 行"},
            {"storage-plan|; ", "；"},
            {"planning::Column|channels", "路数"},
        };
        const auto found = catalogue.find(std::string(context) + "|" + text);
        return found == catalogue.end() ? std::string() : found->second;
    };
    struct Case {
        const char *name;
        Words words;
        const char *english, *translated;
    };
    // The value "%2" shows that filled-in text is not searched for markers again: replacing
    // markers one after the other over the growing text would put the second argument inside the
    // quotes.
    const Case cases[] = {
        {"a line", lineWords({}, 12), "line 12", "第 12 行"},
        {"a sheet's line, quoted for its blank", lineWords("Sheet 1", 5), "'Sheet 1'!5",
         "'Sheet 1'!5"},
        {"a sheet's quote doubled", linesWords("it's", 5, 7), "'it''s'!5–7", "'it''s'!5–7"},
        {"a marker twice", channelsMergedWords(3, 4),
         "channels merged over rows 3–4: write the channels of each row",
         "路数 merged over rows 3–4: write the 路数 of each row"},
        {"a value's own marker stays as it is",
         misreadWords(Field::Days, "%2", Misread::TooLarge, Naming::Option),
         "--days '%2': too large; the largest number is 18446744073709551615",
         "--days '%2': too large; the largest number is 18446744073709551615"},
        {"joined in the language's separator",
         heldWords(
             {RowReason(RowReason::ExtraFields, 4, 3), RowReason(RowReason::GroupRefused, 9)}),
         "4 fields where the header has 3; the group on line 9 is refused",
         "4 fields where the header has 3；the group on 第 9 行 is refused"},
        {"a header on lines of its own", readWords([] {
             ReadRefusal refusal(ReadRefusal::MapUnused, 2);
             // The line break, the ideographic space and the blanks at both ends must come out as
             // one plain blank between the two words.
             refusal.text = "  camera\n\u3000count ";
             return refusal;
         }()),
         "line 2: --map names no column 'camera count'",
         "第 2 行: --map names no column 'camera count'"},
    };
    for (const Case &c : cases) {
        CAPTURE(c.name);
        // The same words are filled twice, since they hold no language of their own: it is chosen
        // when they are filled.
        CHECK(fill(c.words) == c.english);
        CHECK(fill(c.words, chinese) == c.translated);
    }
}

TEST_CASE("a refusal names the fields to change")
{
    // Lists are compared in order, so Bays has to come before Raid below. A refusal that points to
    // no field gives an empty list.
    CHECK(refusedFields(sizing::Refusal::NoBays) == std::vector<Field>{Field::Bays});
    CHECK(refusedFields(sizing::Refusal::BaysDoNotFitRaid) ==
          std::vector<Field>{Field::Bays, Field::Raid});
    CHECK(refusedFields(sizing::Refusal::TooLarge).empty());
}
