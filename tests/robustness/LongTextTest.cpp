// Texts far longer than a field holds. A field keeps the first 32767
// characters of a paste, as a Windows edit control does by default; the
// program answers what is left with its usual message and changes nothing,
// and a message box naming such a text still fits on the screen.

#include "tests/support/Form1Fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <functional>
#include <typeinfo>

namespace {

constexpr int fieldCapacity = 32767;

// The first n characters of a text, as Qt counts them (UTF-16 units).
std::string firstCharacters(const std::string& text, int n)
{
    return QString::fromStdString(text).left(n).toStdString();
}

std::string repeated(const std::string& piece, std::size_t bytes)
{
    std::string text;
    while (text.size() < bytes)
        text += piece;
    return text;
}

class LongText : public Form1Test {};

TEST_F(LongText, PastedMegabyteGetsTheUsualMessageAndChangesNothing)
{
    const std::string megabytes[] = {repeated("7", 1 << 20), repeated("x", 1 << 20), repeated("é", 1 << 20),
                                     repeated("-1 ", 1 << 20)};
    const struct {
        const char* name;
        std::function<void(const std::string&)> paste;
        std::function<std::string()> text;
        bool recording; // else listing
    } fields[] = {
        {"Edit1", [](const std::string& t) { paste(Form1->Edit1, t); }, [] { return Form1->Edit1->Text.get(); }, true},
        {"Edit2", [](const std::string& t) { paste(Form1->Edit2, t); }, [] { return Form1->Edit2->Text.get(); }, true},
        {"ComboBox2", [](const std::string& t) { paste(Form1->ComboBox2, t); },
         [] { return Form1->ComboBox2->Text.get(); }, true},
        {"ComboBox3", [](const std::string& t) { paste(Form1->ComboBox3, t); },
         [] { return Form1->ComboBox3->Text.get(); }, false},
    };

    for (const auto& field : fields) {
        for (const auto& megabyte : megabytes) {
            recordSquare("3", "4", "2");
            const std::string sentence = list("2");
            const TShape* shapeBefore = shapes[2];
            ASSERT_TRUE(messages.boxes().empty());

            field.paste(megabyte);
            const std::string kept = field.text();
            EXPECT_TRUE(kept == firstCharacters(megabyte, fieldCapacity))
                << field.name << " holds " << kept.size() << " bytes";
            press(field.recording ? Form1->Button1 : Form1->Button2);

            ASSERT_EQ(messages.boxes().size(), 1u) << field.name;
            const std::string expected = field.recording && poli ? prompt
                                                                  : notAnInteger(kept);
            EXPECT_TRUE(messages.boxes()[0].text == expected) << field.name << ": another message";
            messages.takeTexts();
            EXPECT_EQ(shapes[2], shapeBefore) << field.name;
            EXPECT_EQ(label5(), sentence) << field.name;
            for (int n : {1, 3, 4, 5})
                EXPECT_EQ(typeid(*shapes[n]), typeid(TShape)) << field.name << ": slot " << n;
        }
        // Back to what the next field's round starts from.
        type(Form1->ComboBox3, "2");
    }
}

// Shows the box as the program does, with the toolkit's presenter, and
// measures it before closing it as the user would.
struct ShownBox {
    QSize size;
    QSize screen;
    std::string text;
    bool okVisible = false;
};

ShownBox showWithTheToolkit(const std::string& text)
{
    ShownBox shown;
    QTimer::singleShot(0, [&shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        shown.size = box->frameGeometry().size();
        shown.screen = box->screen()->availableGeometry().size();
        shown.text = box->text().toStdString();
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        shown.okVisible = ok && ok->isVisible() && box->rect().contains(ok->geometry());
        box->accept();
    });
    ShowMessage(text);
    return shown;
}

TEST(MessageBox, NamingAHugeTextStillFitsOnTheScreen)
{
    const std::string huge[] = {notAnInteger(std::string(fieldCapacity, 'x')),
                                notAnInteger(std::string(fieldCapacity, '\n')),
                                notAnInteger(repeated("1 ", fieldCapacity)),
                                notAnInteger(repeated("é", 2 * fieldCapacity))};
    for (const auto& text : huge) {
        const ShownBox box = showWithTheToolkit(text);
        ASSERT_FALSE(box.screen.isEmpty()) << "no message box was shown";
        EXPECT_LE(box.size.width(), box.screen.width());
        EXPECT_LE(box.size.height(), box.screen.height());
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
