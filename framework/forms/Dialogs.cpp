#include "framework/forms/Dialogs.h"

#include "framework/forms/Application.h"
#include "framework/forms/QtText.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

#include <cstdio>
#include <utility>

namespace {

// A box must fit on the screen whatever its text, and a message may name
// anything the user typed (32767 characters, newlines included). Past these
// bounds the shown text is shortened in the middle, where "…" stands for
// what is left out, so that its start and its end stay. Only the display
// changes.
constexpr qsizetype mostShownLines = 12;
constexpr qsizetype mostShownCharacters = 400;
constexpr qsizetype longestShownWord = 60; // a longer one cannot wrap

QString shortenedInTheMiddle(const QString& text, qsizetype keep)
{
    if (text.size() <= keep)
        return text;
    qsizetype headEnd = keep / 2;
    qsizetype tailStart = text.size() - (keep - headEnd - 1);
    // Never half a surrogate pair.
    if (text[headEnd - 1].isHighSurrogate())
        --headEnd;
    if (text[tailStart].isLowSurrogate())
        ++tailStart;
    return text.left(headEnd) + QChar(0x2026) + text.mid(tailStart);
}

QString fitForABox(const QString& text)
{
    QStringList lines = text.split(u'\n');
    if (lines.size() > mostShownLines) {
        const qsizetype half = mostShownLines / 2;
        lines = lines.mid(0, half) + QStringList{QString(QChar(0x2026))} + lines.mid(lines.size() - (half - 1));
    }
    const QString shortened = shortenedInTheMiddle(lines.join(u'\n'), mostShownCharacters);

    QString shown;
    QString word;
    for (const QChar c : shortened) {
        if (c.isSpace()) {
            shown += shortenedInTheMiddle(word, longestShownWord);
            shown += c;
            word.clear();
        } else {
            word += c;
        }
    }
    return shown + shortenedInTheMiddle(word, longestShownWord);
}

void showQtMessageBox(const MessageBoxContent& content)
{
    if (!QApplication::instance()) {
        std::fprintf(stderr, "%s: %s\n", content.caption.c_str(), content.text.c_str());
        return;
    }
    const QPointer<QWidget> owner = QApplication::activeWindow();
    QMessageBox box(content.icon == MessageBoxIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                    toQt(content.caption), fitForABox(toQt(content.text)), QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    // Without a window manager no one hands the focus back, and the keyboard
    // would reach no control.
    if (owner)
        owner->activateWindow();
}

MessageBoxPresenter& currentPresenter()
{
    static MessageBoxPresenter presenter = showQtMessageBox;
    return presenter;
}

} // namespace

MessageBoxPresenter setMessageBoxPresenter(MessageBoxPresenter presenter)
{
    if (!presenter)
        presenter = showQtMessageBox;
    return std::exchange(currentPresenter(), std::move(presenter));
}

void presentMessageBox(const MessageBoxContent& content) { currentPresenter()(content); }

void ShowMessage(const std::string& Msg) { presentMessageBox({Application->Title, Msg, MessageBoxIcon::None}); }
