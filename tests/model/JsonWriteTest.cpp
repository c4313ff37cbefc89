/*
 * Checks how strings and doubles are written as JSON, mostly by reading the result back. quote()
 * is compared with fixed texts and run through parse(), and number() is held against fixed texts,
 * foreign locales and Python's own formatting.
 */
#include "model/json/Parse.h"
#include "model/json/Write.h"
#include "tests/model/PythonCheck.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace cpn::json {
namespace {

TEST(JsonQuote, Escapes)
{
    const struct {
        std::string text;
        std::string quoted;
    } cases[] = {{"", R"("")"}, {"plain / text", R"("plain / text")"}, {"\t\n\r\"\\", R"("\t\n\r\"\\")"},
        {std::string("\0", 1), R"("\u0000")"}, {"\b\f\x1F", R"("\u0008\u000c\u001f")"},
        {"\x7F\xC3\xA9\xF0\x9D\x84\x9E", "\"\x7F\xC3\xA9\xF0\x9D\x84\x9E\""}};
    for (const auto& c : cases)
        EXPECT_EQ(quote(c.text), c.quoted);
}

TEST(JsonQuote, EveryByteReadsBack)
{
    std::string all;
    for (int byte = 0; byte < 256; ++byte)
        all.push_back(char(byte));
    Tree tree;
    ASSERT_TRUE(parse(quote(all), tree));
    EXPECT_EQ(tree.root().string(), all);
}

TEST(JsonNumber, ShortestGeneralFormThatReadsBack)
{
    // The lowest precision that reads back wins, even if the text gets longer: 10 with one digit
    // is "1e+01", which is exact, so "10" is never tried. 15 needs two digits and then prints
    // plainly.
    const struct {
        double x;
        const char* text;
    } cases[] = {{10, "1e+01"}, {20, "2e+01"}, {50, "5e+01"}, {-20, "-2e+01"}, {100, "1e+02"}, {15, "15"},
        {12.5, "12.5"}, {0.1, "0.1"}, {0, "0"}, {-0.0, "-0"}, {0.00001, "1e-05"}, {1000, "1e+03"}, {-1000, "-1e+03"},
        {1.0 / 3, "0.3333333333333333"}, {441 * 1000.0 / 44100, "1e+01"}};
    for (const auto& c : cases)
        EXPECT_EQ(number(c.x), c.text) << c.x;
}

// Locales whose decimal mark is a comma (de_DE) and the Arabic decimal separator U+066B (ps_AF).
class JsonNumberLocale : public testing::TestWithParam<const char*> {
protected:
    // The locale holds for the whole process, so it must be set back even when an assertion ended
    // the test early.
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_P(JsonNumberLocale, WritesAndReadsAsUnderC)
{
    ASSERT_NE(std::setlocale(LC_ALL, GetParam()), nullptr) << GetParam() << " is not installed";
    // Makes sure that the locale really has another decimal mark; with a point the test would
    // prove nothing.
    ASSERT_STRNE(std::localeconv()->decimal_point, ".");
    EXPECT_EQ(number(12.5), "12.5");
    EXPECT_EQ(number(-0.025), "-0.025");
    EXPECT_EQ(number(10), "1e+01");
    EXPECT_EQ(number(15), "15");
    Tree tree;
    ASSERT_TRUE(parse("[12.5,1.5e-3]", tree));
    std::vector<double> numbers;
    for (const Value& element : tree.root().array())
        numbers.push_back(element.number());
    EXPECT_EQ(numbers, (std::vector<double>{12.5, 1.5e-3}));
}

INSTANTIATE_TEST_SUITE_P(Json, JsonNumberLocale, testing::Values("de_DE.UTF-8", "ps_AF.UTF-8"));

// Python's own "%.*g" loop over the same doubles must give the same texts, and its float() the same values.
TEST(JsonNumber, AgreesWithPython)
{
    // The fixed seed makes a failure repeatable.
    std::mt19937_64 random(7);
    std::string lines;
    auto add = [&](double x) {
        char bits[20];
        uint64_t raw;
        std::memcpy(&raw, &x, sizeof raw);
        // Python gets the double as its 16 hex digits beside the text, so its value does not
        // depend on the writer under test.
        std::snprintf(bits, sizeof bits, "%016llx", static_cast<unsigned long long>(raw));
        lines += std::string(bits) + " " + number(x) + "\n";
    };
    for (const double x : {0.0, -0.0, 1e-310, std::numeric_limits<double>::denorm_min(),
             std::numeric_limits<double>::max(), 1e22, 1e23, 123456789012345680.0})
        add(x);
    for (int i = 0; i < 20000; ++i) {
        uint64_t raw = random();
        double x;
        std::memcpy(&x, &raw, sizeof x);
        // Random bits can also form infinities and NaNs, which JSON cannot express.
        if (std::isfinite(x))
            add(x);
        // Adds numbers of everyday size, whole or with a short binary fraction, which random bits
        // seldom give.
        add(std::ldexp(double(random() % 2000001) - 1000000, -int(random() % 20)));
    }
    // The hex digits start with the highest byte, so the script reverses the bytes before it
    // unpacks them as little-endian. Seventeen digits are enough for any double, so its loop
    // always ends on a match.
    EXPECT_TRUE(testing_support::runPython(R"(
import json, struct, sys
for line in sys.stdin:
    bits, text = line.split()
    x = struct.unpack('<d', bytes.fromhex(bits)[::-1])[0]
    for precision in range(1, 18):
        expected = '%.*g' % (precision, x)
        if float(expected) == x:
            break
    if text != expected or json.loads(text) != x:
        sys.exit('%s: wrote %s, expected %s' % (bits, text, expected))
)",
        lines));
}

} // namespace
} // namespace cpn::json
