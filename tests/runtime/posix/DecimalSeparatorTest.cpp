/*
 * Checks how the decimal separator is found on POSIX systems, first from a locale name and then
 * from the environment variables that choose the locale. An unknown locale gives the point. Since
 * the second test rewrites variables of the whole process, its fixture saves them on construction
 * and restores them on destruction.
 */
#include "framework/runtime/posix/UserDecimalSeparator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// The tests expect a comma from this locale, so it must be installed where they run.
const char* const kHungarian = "hu_HU.UTF-8";

// Unset is nullopt; "" is set but empty.
using Value = std::optional<std::string>;

// Puts the locale variables back as they were, whatever a test did to them.
class LocaleEnvironment : public testing::Test {
protected:
    // In order of precedence; saved_ holds the old values under the same indexes.
    static constexpr const char* kNames[] = {"LC_ALL", "LC_NUMERIC", "LANG"};

    LocaleEnvironment()
    {
        for (const char* name : kNames) {
            // Copied into a string at once, because a later setenv or unsetenv may invalidate the
            // pointer getenv returned.
            const char* value = std::getenv(name);
            saved_.push_back(value ? Value(value) : std::nullopt);
        }
    }
    ~LocaleEnvironment() override
    {
        // Restores unset variables as unset, not as empty, because set tells the two apart.
        for (std::size_t i = 0; i < saved_.size(); ++i)
            set(kNames[i], saved_[i]);
    }

    static void set(const char* name, const Value& value)
    {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }

private:
    std::vector<Value> saved_;
};

} // namespace

TEST(DecimalSeparatorOfLocale, ReadsTheLocalesRadix)
{
    const struct {
        std::string locale;
        char expected;
    } cases[] = {
        {kHungarian, ','},     {"C", '.'}, {"POSIX", '.'}, {"C.UTF-8", '.'}, {"xx_XX.UTF-8", '.'}, // not installed
        {"not a locale", '.'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decimalSeparatorOfLocale(c.locale), c.expected) << c.locale;
}

TEST_F(LocaleEnvironment, FirstSetVariableNamesTheLocale)
{
    const struct {
        Value lcAll, lcNumeric, lang;
        char expected;
    } cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, '.'},
        {"", "", "", '.'},
        {std::nullopt, std::nullopt, kHungarian, ','},
        {std::nullopt, kHungarian, "C", ','},
        {std::nullopt, "C", kHungarian, '.'},
        {kHungarian, "C", "C", ','},
        {"C", kHungarian, kHungarian, '.'},
        {"", kHungarian, "C", ','}, // empty is skipped
        {"", "", kHungarian, ','},
        {"xx_XX.UTF-8", kHungarian, kHungarian, '.'}, // missing, no fall-through
    };
    // All three variables are written for each case, so nothing carries over from the case before
    // or from the user's own environment.
    for (const auto& c : cases) {
        set("LC_ALL", c.lcAll);
        set("LC_NUMERIC", c.lcNumeric);
        set("LANG", c.lang);
        EXPECT_EQ(decimalSeparatorOfEnvironment(), c.expected)
            << "LC_ALL=" << c.lcAll.value_or("(unset)") << " LC_NUMERIC=" << c.lcNumeric.value_or("(unset)")
            << " LANG=" << c.lang.value_or("(unset)");
    }
}
