// Dates and times of workbooks: which number formats show them, the numbers
// as ISO text and the text back to the very numbers.
#include <doctest/doctest.h>

#include <string>

#include "datecells.h"

using namespace planning;

TEST_CASE("number formats that show dates and times")
{
    struct Case {
        std::uint32_t id;
        const char *code;
        DateForm form;
    };
    const Case cases[] = {
        {14, "", DateForm::Date},
        {22, "", DateForm::DateTime},
        {20, "", DateForm::Time},
        {31, "", DateForm::Date}, // yyyy"年"m"月"d"日" in a Chinese Excel
        {32, "", DateForm::Time}, // h"时"mm"分"
        {58, "", DateForm::Date},
        {0, "", DateForm::None},
        {9, "", DateForm::None},
        {46, "", DateForm::None}, // [h]:mm:ss, an elapsed time
        {45, "", DateForm::Time}, // mm:ss
        {164, "mm:ss", DateForm::Time},
        {164, "AM/PM h:mm", DateForm::Time},
        {164, "h:mm a/p", DateForm::Time},
        {164, "yyyy/m/d h:mm:ss", DateForm::DateTime},
        {164, "m/d", DateForm::Date},
        {164, "[$-804]aaaa", DateForm::None}, // a weekday's name alone
        {164, "yyyy/m/d", DateForm::Date},
        {164, "[$-804]yyyy\"年\"m\"月\"d\"日\";@", DateForm::Date},
        {164, "yyyy-mm-dd hh:mm", DateForm::DateTime},
        {164, "h:mm AM/PM", DateForm::Time},
        {164, "mmm-yy", DateForm::Date},
        {164, "[h]:mm", DateForm::None},
        {164, "#,##0.00\" days\"", DateForm::None},
        {164, "0.0\\d", DateForm::None},
        {164, "General", DateForm::None},
        {164, "0_m;[Red]-0", DateForm::None},
        {164, "[Red]yyyy-mm-dd", DateForm::Date},
    };
    for (const Case &c : cases) {
        CAPTURE(c.id);
        CAPTURE(std::string(c.code));
        CHECK(dateForm(c.id, c.code) == c.form);
    }
}

TEST_CASE("numbers shown as ISO dates and times give back the numbers, to the second")
{
    struct Case {
        double serial;
        DateForm form;
        const char *shown;
    };
    const Case cases[] = {
        {45778, DateForm::Date, "2025-05-01"},
        {1, DateForm::Date, "1900-01-01"},
        {59, DateForm::Date, "1900-02-28"},
        {60, DateForm::Date, "1900-02-29"}, // the day the workbooks count, wrongly
        {61, DateForm::Date, "1900-03-01"},
        {2958465, DateForm::Date, "9999-12-31"},
        {45810 + 50700.0 / 86400, DateForm::DateTime, "2025-06-02 14:05"},
        {45810 + 50715.0 / 86400, DateForm::DateTime, "2025-06-02 14:05:15"},
        {45810.58680555555, DateForm::DateTime, "2025-06-02 14:05"}, // as another program rounds
        {0.354166666666666685, DateForm::Time, "08:30"},
        {0, DateForm::Time, "00:00"},
        // A part the format does not show is shown, not lost.
        {45778.5, DateForm::Date, "2025-05-01 12:00"},
        {45778.5, DateForm::Time, "2025-05-01 12:00"},
        {45778, DateForm::DateTime, "2025-05-01 00:00"},
        // No date: kept as the number.
        {0, DateForm::Date, ""},
        {-1, DateForm::Date, ""},
        {2958466, DateForm::Date, ""},
        {45778.123456789, DateForm::DateTime, ""}, // parts of a second
        {45778, DateForm::None, ""},
    };
    for (const Case &c : cases) {
        CAPTURE(c.serial);
        CHECK(shownDate(c.serial, c.form) == c.shown);
        if (*c.shown) {
            const auto back = dateSerial(c.shown);
            REQUIRE(back);
            CHECK(*back == doctest::Approx(c.serial).epsilon(1e-12));
        }
    }
    // Every day of the range, and the times of a day, there and back.
    for (double day = 1; day <= 2958465; day += 997) {
        const std::string shown = shownDate(day, DateForm::Date);
        REQUIRE(shown.size() == 10);
        CHECK(dateSerial(shown) == day);
    }
    for (int second = 0; second < 86400; second += 7)
        CHECK(dateSerial(shownDate(second / 86400.0, DateForm::Time)) == second / 86400.0);
}

TEST_CASE("dates and times read back as shown and as typed, nothing else")
{
    for (const char *text :
         {"2025-02-29", "1899-12-31", "2025-13-01", "2025-5-32", "24:00", "12:60", "12:00:60",
          "2025-05-01 ", "12:00:0", "", "45778", "2025-05/01", "2025--5-1", "123:00", "9:5",
          "2025-05-01 9", "20250-5-1", "2025-05-01x12:00", "12:00:00:00"})
        CHECK_MESSAGE(!dateSerial(text), std::string(text));
    CHECK(dateSerial("2024-02-29") == 45351.0);
    const double july4 = 45842, halfPastNine = 9.5 / 24;
    CHECK(dateSerial("2025-7-4") == july4);
    CHECK(dateSerial("2025/07/04") == july4);
    CHECK(dateSerial("2025-07-04T09:30") == july4 + halfPastNine);
    CHECK(dateSerial("2025/7/4 9:30") == july4 + halfPastNine);
    CHECK(dateSerial("9:30") == halfPastNine);
}

TEST_CASE("numbers of plain formats shown with their units and percent signs, rounded and back")
{
    struct Case {
        const char *text; // as the reader gives it: a percentage a hundredfold
        std::uint32_t id;
        const char *code;
        const char *shown;
        const char *rounded; // "as it is > as shown", or empty when shown whole
        double back;         // what a carried cell writes back
    };
    const Case cases[] = {
        {"4", 164, "0\"M\"", "4M", "", 4},
        {"36", 164, "0\"路\"", "36路", "", 36},
        {"30", 164, "0\"天\"", "30天", "", 30},
        {"4", 164, "0\\M", "4M", "", 4},
        {"36", 164, "G/通用格式\"路\"", "36路", "", 36},
        {"36", 164, "General\" 路\"", "36 路", "", 36},
        {"2.5", 164, "0.00\"M\"", "2.5M", "", 2.5},
        {"25", 9, "", "25%", "", 0.25},
        {"12.5", 164, "0.0%", "12.5%", "", 0.125},
        {"109.6", 9, "", "109.6%", "109.6% > 110%", 1.096},
        {"0.5", 9, "", "0.5%", "0.5% > 1%", 0.005},
        {"35.6", 1, "", "35.6", "35.6 > 36", 35.6},
        {"35.5", 1, "", "35.5", "35.5 > 36", 35.5},
        {"36.5", 164, "0", "36.5", "36.5 > 37", 36.5},
        {"-35.5", 1, "", "-35.5", "-35.5 > -36", -35.5},
        {"1234.567", 3, "", "1234.567", "1234.567 > 1,235", 1234.567},
        {"1234567.891", 4, "", "1234567.891", "1234567.891 > 1,234,567.89", 1234567.891},
        {"99.96", 164, "0.0\"T\"", "99.96T", "99.96 > 100.0T", 99.96},
        {"1.5e-07", 164, "0.00", "1.5e-07", "1.5e-07 > 0.00", 1.5e-07},
        {"1e+20", 1, "", "1e+20", "", 1e20},
        {"202612345678", 0, "", "202612345678", "", 202612345678.0},
        {"-5", 164, "\"约\"0", "-约5", "", -5},
        {"5", 164, "0\"路\";-0\"路\";\"无\"", "5路", "", 5},
        // Sections past the first, and formats of more than a number with
        // text, show the number as it is.
        {"-5", 164, "0\"路\";-0\"路\"", "-5", "", -5},
        {"0", 164, "0\"路\";-0\"路\";\"无\"", "0", "", 0},
        {"36", 164, "[Red]0\"路\"", "36", "", 36},
        {"36", 164, "0.0E+00", "36", "", 36},
        {"36", 164, "#,##0_)", "36", "", 36},
        {"36", 164, "0,", "36", "", 36},
        {"36", 164, "@", "36", "", 36},
        {"36", 164, "0\"路", "36", "", 36},
        {"36", 49, "", "36", "", 36},
    };
    for (const Case &c : cases) {
        CAPTURE(c.text);
        CAPTURE(std::string(c.code));
        XlsxCell cell{0, c.text, XlsxCell::Number, c.id, c.code};
        std::string shown;
        CHECK(shownText(cell, false, shown, true) == c.shown);
        const auto rounded = roundedNumber(cell);
        CHECK((rounded ? rounded->first + " > " + rounded->second : std::string()) == c.rounded);
        const auto back = shownNumber(c.shown, c.id, c.code);
        REQUIRE(back);
        CHECK(*back == doctest::Approx(c.back).epsilon(1e-15));
    }
    // Text that is no number as shown, and a number of another unit.
    CHECK(!shownNumber("36台", 164, "0\"路\""));
    CHECK(!shownNumber("--5", 164, "\"约\"0"));
    CHECK(shownNumber("25", 9, "") == 0.25); // a copy written before the sign was shown
    // Where a count is read, a percentage is its hundredfold: 110 for the CBR.
    std::string shown;
    CHECK(shownText({0, "110", XlsxCell::Number, 9, ""}, false, shown) == "110");
    CHECK(shownText({0, "110", XlsxCell::Number, 164, "0%\"路\""}, false, shown) == "110路");
}
