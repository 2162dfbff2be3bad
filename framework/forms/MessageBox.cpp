/*
 * Routes message boxes through a replaceable presenter and shortens text so that a box stays
 * readable. The presenter is one function object shared by the whole program, which starts as the
 * toolkit's box. Shortening is a separate step: presentMessageBox passes its content on unchanged,
 * so callers apply fitForABox themselves.
 */
#include "framework/forms/MessageBox.h"

#include "framework/forms/backend/Toolkit.h"

#include <utility>
#include <vector>

namespace {

constexpr std::size_t mostShownLines = 12;
constexpr std::size_t mostShownCharacters = 400;
constexpr std::size_t longestShownWord = 60;
const std::string ellipsis = "\u2026";

// Shortens valid UTF-8 text to keep characters, never cutting one in half.
std::string shortenedInTheMiddle(const std::string& text, std::size_t keep)
{
    // Byte offset of each character's first byte; UTF-8 continuation bytes have the form 10xxxxxx
    // and are skipped.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    if (starts.size() <= keep)
        return text;
    const std::size_t headEnd = keep / 2;
    // The ellipsis counts towards keep. For 100 characters and keep 60, the head is characters 0
    // to 29 and the tail 71 to 99: 30 + 1 + 29. keep must be at least 3, or the tail has no first
    // character to look up.
    const std::size_t tailStart = starts.size() - (keep - headEnd - 1);
    return text.substr(0, starts[headEnd]) + ellipsis + text.substr(starts[tailStart]);
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

MessageBoxPresenter& currentPresenter()
{
    static MessageBoxPresenter presenter = forms::backend::showMessageBox;
    return presenter;
}

} // namespace

MessageBoxPresenter setMessageBoxPresenter(MessageBoxPresenter presenter)
{
    // Calling an empty std::function throws, so one is never stored.
    if (!presenter)
        presenter = forms::backend::showMessageBox;
    return std::exchange(currentPresenter(), std::move(presenter));
}

void presentMessageBox(const MessageBoxContent& content) { currentPresenter()(content); }

std::string fitForABox(const std::string& text)
{
    std::vector<std::string> lines{""};
    for (const char c : text) {
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    if (lines.size() > mostShownLines) {
        // Of 20 lines the first 6 and the last 5 stay, with the ellipsis as a line between them:
        // 12 again.
        const std::size_t half = mostShownLines / 2;
        std::vector<std::string> kept(lines.begin(), lines.begin() + half);
        kept.push_back(ellipsis);
        kept.insert(kept.end(), lines.end() - (half - 1), lines.end());
        lines = std::move(kept);
    }
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i)
        joined += (i ? "\n" : "") + lines[i];
    // Before the word pass, because this cut can join two pieces into a new long word. Newlines
    // count as characters here.
    const std::string shortened = shortenedInTheMiddle(joined, mostShownCharacters);

    // Blanks are ASCII, so cutting the bytes there never splits a character.
    std::string shown;
    std::string word;
    for (const char c : shortened) {
        if (isBlank(c)) {
            shown += shortenedInTheMiddle(word, longestShownWord);
            shown += c;
            word.clear();
        } else {
            word += c;
        }
    }
    // The last word has no blank after it to flush it in the loop.
    return shown + shortenedInTheMiddle(word, longestShownWord);
}
