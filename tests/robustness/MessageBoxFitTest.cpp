// A message box naming a text of any size still fits on the screen.

#include "tests/robustness/ShownBox.h"

#include "framework/forms/FormDefinition.h"
#include "tests/support/ProgramTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string repeated(const std::string& piece, std::size_t bytes)
{
    std::string text;
    while (text.size() < bytes)
        text += piece;
    return text;
}

TEST(MessageBox, NamingAHugeTextStillFitsOnTheScreen)
{
    const std::string huge[] = {
        notAnInteger(std::string(fieldCapacity, 'x')), notAnInteger(std::string(fieldCapacity, '\n')),
        notAnInteger(repeated("1 ", fieldCapacity)), notAnInteger(repeated("é", 2 * fieldCapacity))};
    for (const auto& text : huge) {
        const ShownBox box = showWithTheToolkit(text);
        ASSERT_GT(box.screenWidth, 0) << "no message box was shown";
        EXPECT_LE(box.width, box.screenWidth);
        EXPECT_LE(box.height, box.screenHeight);
        EXPECT_TRUE(box.okVisible);
        EXPECT_LT(box.text.size(), 1000u);
        // Shortened in the middle: the start and the end, which tells what
        // is wrong, stay.
        EXPECT_EQ(box.text.substr(0, 3), text.substr(0, 3));
        EXPECT_TRUE(box.text.ends_with("' is not a valid integer value.")) << box.text;
    }

    // What fits is shown as it is.
    for (const std::string& text : {notAnInteger("12345678901234567890"), std::string("két\nsor")})
        EXPECT_EQ(showWithTheToolkit(text).text, text);
}

} // namespace
