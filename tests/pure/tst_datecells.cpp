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
