/*
 * Feeds JSON texts to parse and checks both its verdict and the Tree it fills. Two tables of named
 * texts settle what is accepted and what is refused, while the standalone tests read the result
 * through tree.root() and the Value accessors to check order, types, numbers and decoded strings.
 * The tests share no state: each builds its own Tree, and values are reached through that tree, so
 * it has to stay alive while they are read. A precondition uses ASSERT where later lines would
 * otherwise dereference a missing value or read a tree that failed to parse.
 */
#include "model/json/Parse.h"
#include "tests/model/NamedCase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace cpn::json {
namespace {

// Wraps inner in depth pairs of brackets: nested(2, "1") gives [[1]]. An empty inner leaves the
// innermost array empty.
std::string nested(int depth, std::string_view inner)
{
    return std::string(depth, '[') + std::string(inner) + std::string(depth, ']');
}

// The first initializer fills the name in the base and the second fills text. The name becomes
// part of the test's name, so within one table it must be unique and use only letters, digits or
// underscores.
struct TextCase : testing_support::NamedCase {
    std::string text;
};

class Accepted : public testing::TestWithParam<TextCase> {};
class Refused : public testing::TestWithParam<TextCase> {};

TEST_P(Accepted, Parses)
{
    Tree tree;
    EXPECT_TRUE(parse(GetParam().text, tree)) << GetParam().text;
}

TEST_P(Refused, FailsAndLeavesTheTreeEmpty)
{
    Tree tree;
    EXPECT_FALSE(parse(GetParam().text, tree)) << GetParam().text;
    // A parsed null also has this type, so only the return value tells a failure from a null
    // document.
    EXPECT_EQ(tree.root().type(), Type::Null);
}

// The two depth cases mark one limit from both sides: a value may have at most 64 arrays around
// it. The number in nested(64, "1") has 64, and so has the innermost of 65 empty arrays. Bytes
// from 0x7F up pass unchecked, even 0xFF, which is never valid UTF-8.
INSTANTIATE_TEST_SUITE_P(Json, Accepted,
    testing::Values(TextCase{"FourWhitespaceBytes", " \t\r\n{} \t\r\n"},
        TextCase{"ScalarTop", "12"},
        TextCase{"NumberInside64Arrays", nested(64, "1")},
        TextCase{"65EmptyArrays", nested(65, "")},
        TextCase{"DuplicateKeys", R"({"a":1,"a":2})"},
        TextCase{"SpacesEverywhere", R"({ "a" : [ 1 , true , null ] , "b" : { } })"},
        TextCase{"Exponents", "[1E5,1e+5,1e-5,-0.5e0,0e0]"},
        TextCase{"Underflow", "1e-400"},
        TextCase{"RawHighBytes", "\"\x7F\xC3\xA9\xFF\""},
        TextCase{"AllEscapes", R"("\"\\\/\b\f\n\r\t\u00aF")"}),
    [](const auto& info) { return info.param.name; });

// One step past the depth limit fails: a number inside 65 arrays, or a 66th empty array. The
// 100,000 brackets must come back as an ordinary refusal rather than exhaust the stack. A number
// too large for a double is refused, though one too small is accepted. Half a surrogate pair is
// refused because it has no UTF-8 form.
INSTANTIATE_TEST_SUITE_P(Json, Refused,
    testing::Values(TextCase{"Empty", ""},
        TextCase{"WhitespaceOnly", " \n"},
        TextCase{"SecondValue", "1 2"},
        TextCase{"TrailingBytes", "{}x"},
        TextCase{"FormFeed", "\f{}"},
        TextCase{"NonBreakingSpace", "\xC2\xA0{}"},
        TextCase{"ByteOrderMark", "\xEF\xBB\xBF{}"},
        TextCase{"ArrayTrailingComma", "[1,]"},
        TextCase{"ObjectTrailingComma", R"({"a":1,})"},
        TextCase{"MissingComma", "[1 2]"},
        TextCase{"KeyNotString", "{a:1}"},
        TextCase{"MemberWithoutColon", R"({"a" 1})"},
        TextCase{"UnclosedArray", "[1"},
        TextCase{"UnclosedObject", R"({"a":1)"},
        TextCase{"NumberInside65Arrays", nested(65, "1")},
        TextCase{"66EmptyArrays", nested(66, "")},
        TextCase{"HundredThousandArrays", nested(100000, "")},
        TextCase{"CapitalTrue", "True"},
        TextCase{"CutLiteral", "nul"},
        TextCase{"LiteralRunOn", "[truex]"},
        TextCase{"LeadingZero", "01"},
        TextCase{"LeadingPlus", "+1"},
        TextCase{"BareMinus", "-"},
        TextCase{"LeadingPoint", ".5"},
        TextCase{"TrailingPoint", "1."},
        TextCase{"ExponentWithoutDigits", "1e+"},
        TextCase{"Overflow", "1e400"},
        TextCase{"NegativeOverflow", "-1e400"},
        TextCase{"HexNumber", "0x10"},
        TextCase{"Infinity", "Infinity"},
        TextCase{"RawTab", "\"a\tb\""},
        TextCase{"RawLineFeed", "\"a\nb\""},
        TextCase{"LoneHighSurrogate", R"("\ud834")"},
        TextCase{"HighSurrogateThenLetter", R"("\ud834x")"},
        TextCase{"HighThenHighSurrogate", R"("\ud834\ud834")"},
        TextCase{"LoneLowSurrogate", R"("\udd1e")"},
        TextCase{"UnknownEscape", R"("\x41")"},
        TextCase{"ShortUnicodeEscape", R"("\u12")"},
        TextCase{"BadHexDigit", R"("\u12g4")"},
        TextCase{"EndsInString", "\"abc"},
        TextCase{"EndsInEscape", "\"abc\\"}),
    [](const auto& info) { return info.param.name; });

TEST(JsonParse, TreeKeepsOrderTypesAndFirstDuplicate)
{
    Tree tree;
    ASSERT_TRUE(parse(R"({"b":[true,false,null],"a":"x","b":-2.5,"c":{}})", tree));
    const Value& value = tree.root();
    ASSERT_EQ(value.type(), Type::Object);
    std::vector<std::string_view> keys;
    for (const Member& member : value.object())
        keys.push_back(member.key);
    EXPECT_EQ(keys, (std::vector<std::string_view>{"b", "a", "b", "c"}));
    // Both "b" members count; duplicates are kept, not merged.
    EXPECT_EQ(value.object().size(), 4u);

    // With two "b" members, find must return the earlier one, the array and not -2.5.
    const Value* first = value.find("b");
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->type(), Type::Array);
    std::vector<Type> types;
    for (const Value& element : first->array())
        types.push_back(element.type());
    EXPECT_EQ(types, (std::vector<Type>{Type::Boolean, Type::Boolean, Type::Null}));
    EXPECT_TRUE((*first->array().begin()).boolean());
    EXPECT_EQ(first->array().size(), 3u);
    EXPECT_EQ(value.find("c")->type(), Type::Object);
    EXPECT_TRUE(value.find("c")->object().empty());
    EXPECT_EQ(value.find("a")->string(), "x");
    EXPECT_EQ(value.find("B"), nullptr);
    // The value of "a" is a string, and find on anything but an object yields null.
    EXPECT_EQ(value.find("a")->find("a"), nullptr);
}

// Each child's whole subtree lies between it and its next sibling; the walk must step over all of it.
TEST(JsonParse, SiblingsFollowNestedSubtrees)
{
    Tree tree;
    ASSERT_TRUE(parse(R"([[1,[2,{"k":[3]}]],{"a":{"b":4},"c":5},[],6])", tree));
    std::vector<Type> types;
    for (const Value& element : tree.root().array())
        types.push_back(element.type());
    EXPECT_EQ(types, (std::vector<Type>{Type::Array, Type::Object, Type::Array, Type::Number}));
    const Value* object = nullptr;
    double last = 0;
    for (const Value& element : tree.root().array()) {
        if (element.type() == Type::Object)
            object = &element;
        // Elements that are not numbers read as 0 here, and each pass overwrites the last, so the
        // final 6 is what remains.
        last = element.number();
    }
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->find("c")->number(), 5);
    EXPECT_EQ(object->find("a")->find("b")->number(), 4);
    EXPECT_EQ(last, 6);
}

// Asking a value for another type than its own gives nothing rather than a wrong reading.
TEST(JsonParse, AccessorsOfAnotherTypeGiveNothing)
{
    Tree tree;
    // Each value differs from the empty answer of its accessor (0, "", false, no elements), so a
    // reading can be told from a refusal. The string "7" must not be converted to a number.
    ASSERT_TRUE(parse(R"({"n":7,"s":"7","t":true,"a":[1],"o":{"x":1}})", tree));
    const Value& root = tree.root();
    for (const char* key : {"n", "s", "t", "a", "o"}) {
        const Value& value = *root.find(key);
        const Type type = value.type();
        EXPECT_EQ(value.number() != 0, type == Type::Number) << key;
        EXPECT_EQ(!value.string().empty(), type == Type::String) << key;
        EXPECT_EQ(value.boolean(), type == Type::Boolean) << key;
        EXPECT_EQ(!value.array().empty(), type == Type::Array) << key;
        EXPECT_EQ(!value.object().empty(), type == Type::Object) << key;
        EXPECT_EQ(value.find("x") != nullptr, type == Type::Object) << key;
    }
}

TEST(JsonParse, FindComparesWholeKeysWithZeroBytes)
{
    Tree tree;
    ASSERT_TRUE(parse(R"({"a\u0000b":1,"a":2})", tree));
    // The length 3 is given explicitly: a view built from the bare literal would end at the zero
    // byte and look up "a" instead.
    EXPECT_EQ(tree.root().find(std::string_view("a\0b", 3))->number(), 1);
    EXPECT_EQ(tree.root().find("a")->number(), 2);
}

TEST(JsonParse, ResetsTheTreeFirst)
{
    Tree tree;
    ASSERT_TRUE(parse(R"({"a":[1,2]})", tree));
    ASSERT_TRUE(parse("7", tree));
    EXPECT_EQ(tree.root().type(), Type::Number);
    EXPECT_EQ(tree.root().number(), 7);
    // The text breaks off after a valid element, yet neither that partial array nor the earlier 7
    // may remain.
    EXPECT_FALSE(parse("[1,", tree));
    EXPECT_EQ(tree.root().type(), Type::Null);
}

// The tree holds its own copy of the text: it outlives the text it was read from, and moves with its values.
TEST(JsonParse, TreeOutlivesItsTextAndMoves)
{
    Tree tree;
    {
        std::string text = R"({"k":"v\u00e9","w":"plain"})";
        ASSERT_TRUE(parse(text, tree));
        // Overwrites the source in place, so a tree still pointing into it would read x's. One
        // value has an escape to decode and the other could be taken over verbatim; both must
        // survive.
        text.assign(text.size(), 'x');
    }
    const Tree moved = std::move(tree);
    EXPECT_EQ(moved.root().find("k")->string(), "v\xC3\xA9");
    EXPECT_EQ(moved.root().find("w")->string(), "plain");
}

TEST(JsonParse, Numbers)
{
    const struct {
        const char* text;
        // Compared exactly, so parsing must round as the compiler does, including at the smallest
        // subnormal and the largest finite double.
        double value;
    } cases[] = {{"-0", -0.0}, {"1E5", 100000}, {"1.6e1", 16}, {"16.0", 16}, {"-12.5", -12.5}, {"1e-400", 0.0},
        {"4.9e-324", 4.9e-324}, {"1.7976931348623157e308", 1.7976931348623157e308}, {"0.1", 0.1}};
    for (const auto& c : cases) {
        Tree tree;
        ASSERT_TRUE(parse(c.text, tree)) << c.text;
        EXPECT_EQ(tree.root().type(), Type::Number) << c.text;
        EXPECT_EQ(tree.root().number(), c.value) << c.text;
    }
    Tree negativeZero;
    ASSERT_TRUE(parse("-0", negativeZero));
    // -0.0 == 0.0 holds, so the equality check above cannot see a lost sign.
    EXPECT_TRUE(std::signbit(negativeZero.root().number()));
}

TEST(JsonParse, StringsDecodeToUtf8Bytes)
{
    const struct {
        const char* text;
        std::string bytes;
    } cases[] = {{R"("a\/b")", "a/b"}, {R"("\u00e9")", "\xC3\xA9"}, {R"("\u00E9")", "\xC3\xA9"},
        {R"("\u0041\u07FF")", "A\xDF\xBF"}, {R"("\u20ac")", "\xE2\x82\xAC"}, {R"("\ud834\udd1e")", "\xF0\x9D\x84\x9E"},
        {R"("\uDBFF\uDFFF")", "\xF4\x8F\xBF\xBF"}, {R"("x\u0000y")", std::string("x\0y", 3)},
        {"\"\xC3\xA9\xFF\"", "\xC3\xA9\xFF"}, {R"("\b\f\n\r\t\"\\")", "\b\f\n\r\t\"\\"}};
    for (const auto& c : cases) {
        Tree tree;
        ASSERT_TRUE(parse(c.text, tree)) << c.text;
        EXPECT_EQ(tree.root().type(), Type::String) << c.text;
        EXPECT_EQ(tree.root().string(), c.bytes) << c.text;
    }
}

// Strings are scanned a word at a time: the first quote, backslash or control byte must be found wherever it
// falls in a word, past plain bytes that differ from one of them in a single bit.
TEST(JsonParse, StringsStopAtTheirFirstSpecialByteAtAnyOffset)
{
    const std::string neighbours = "\x21\x23\x5B\x5D\x20\x7F\x80\xFF\xA2\xDC\x9F";
    // The opening quote sits at index 0, so the special byte lands at indexes 1 to 25, which
    // covers each offset of an eight-byte word at least three times.
    for (size_t length = 0; length <= 24; ++length) {
        std::string plain;
        for (size_t i = 0; i < length; ++i)
            plain += neighbours[i % neighbours.size()];
        // The optional keeps a refusal apart from an empty string, which is the right result at
        // length 0. The string is copied out because the tree dies with the call.
        const auto parsed = [](const std::string& text) {
            Tree tree;
            return parse(text, tree) ? std::optional<std::string>(tree.root().string()) : std::nullopt;
        };
        EXPECT_EQ(parsed('"' + plain + '"'), plain) << length;
        // The escape takes two bytes of text but yields one, so the second half is scanned and
        // stored at different offsets.
        EXPECT_EQ(parsed('"' + plain + "\\n" + plain + '"'), plain + '\n' + plain) << length;
        EXPECT_EQ(parsed('"' + plain + "\\\"" + plain + '"'), plain + '"' + plain) << length;
        // 0x1F is the highest control byte refused; 0x20, among the neighbours, must pass.
        EXPECT_FALSE(parsed('"' + plain + '\x1F' + plain + '"')) << length;
        EXPECT_FALSE(parsed('"' + plain + std::string(1, '\0') + plain + '"')) << length;
        // Without a closing quote the scan must end at the end of the text, wherever in a word
        // that falls.
        EXPECT_FALSE(parsed('"' + plain)) << length;
    }
}

} // namespace
} // namespace cpn::json
