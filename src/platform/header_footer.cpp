/*
 * Cuts a header or footer code string into left, centre and right lists of runs, each run holding
 * text of one type. Parse walks the string from one ampersand to the next, hands the plain text
 * between them to a Builder, and turns each code into a change of section, a change of type or
 * more text. The Builder holds the type now in force and the list now being filled. Type codes
 * touch only that state, so a code with no text after it leaves no empty run.
 */
#include "platform/header_footer.h"

#include <cctype>

namespace corvanel::headerfooter {

namespace {

class Builder {
public:
    explicit Builder(double defaultSize) : defaultSize_(defaultSize) {
        Reset();
    }

    // Each section starts again from the default type, so bold set in the left one does not carry
    // into the centre. Coming back to a section adds to its earlier runs.
    void Section(char code) {
        switch (code) {
        case 'L': runs_ = &out_.left; break;
        case 'C': runs_ = &out_.centre; break;
        default: runs_ = &out_.right; break;
        }
        Reset();
    }
    void Text(std::string_view s) {
        if (s.empty()) return;
        // Compares with the last run of the current section, not with the last code: "&B&BA" makes
        // one plain run, since the two switches cancel out before any text arrives.
        if (runs_->empty() || !SameType(runs_->back())) {
            Run r = state_;
            r.text.clear();
            runs_->push_back(r);
        }
        runs_->back().text += s;
    }
    Run& State() { return state_; }
    // Moves the runs out, so it is the last call on a Builder.
    Sections Take() { return std::move(out_); }

private:
    void Reset() {
        state_ = Run{};
        state_.size = defaultSize_;
    }
    bool SameType(const Run& r) const {
        return r.size == state_.size && r.bold == state_.bold && r.italic == state_.italic &&
               r.underline == state_.underline && r.font == state_.font;
    }

    double defaultSize_;
    Sections out_;
    // Points into this object's own out_, so a Builder has to stay where it was made: a copy would
    // go on filling the first one's lists.
    std::vector<Run>* runs_ = &out_.centre;
    Run state_;
};

// &"Arial,Bold": the font name, and the style after the comma.
void SetFont(Run& state, std::string_view spec) {
    const std::size_t comma = spec.find(',');
    state.font = std::string(spec.substr(0, comma));
    if (state.font == "-") state.font.clear();
    // With no comma, bold and italic stay as they were. With one, both are set from the style, so
    // "Arial,Regular" switches both off.
    if (comma == std::string_view::npos) return;
    const std::string_view style = spec.substr(comma + 1);
    state.bold = style.find("Bold") != std::string_view::npos;
    state.italic = style.find("Italic") != std::string_view::npos;
}

}  // namespace

Sections Parse(std::string_view codes, const Context& context, double defaultSize) {
    Builder b(defaultSize);
    std::size_t i = 0;
    while (i < codes.size()) {
        const std::size_t amp = codes.find('&', i);
        b.Text(codes.substr(i, amp == std::string_view::npos ? std::string_view::npos : amp - i));
        // An ampersand that ends the string prints nothing.
        if (amp == std::string_view::npos || amp + 1 >= codes.size()) break;
        i = amp + 1;
        const char code = codes[i];
        if (std::isdigit(static_cast<unsigned char>(code))) {
            int size = 0, digits = 0;
            // Two digits at most: "&123" sets size 12 and prints "3". A size of zero is read past
            // but leaves the size alone.
            while (digits < 2 && i < codes.size() && std::isdigit(static_cast<unsigned char>(codes[i]))) {
                size = size * 10 + (codes[i++] - '0');
                ++digits;
            }
            if (size > 0) b.State().size = size;
            continue;
        }
        ++i;
        switch (std::toupper(static_cast<unsigned char>(code))) {
        case 'L': case 'C': case 'R': b.Section(static_cast<char>(std::toupper(code))); break;
        case '&': b.Text("&"); break;
        case 'D': b.Text(context.date); break;
        case 'T': b.Text(context.time); break;
        case 'P': b.Text(std::to_string(context.page)); break;
        case 'N': b.Text(std::to_string(context.pages)); break;
        case 'A': b.Text(context.sheetName); break;
        case 'B': b.State().bold = !b.State().bold; break;
        case 'I': b.State().italic = !b.State().italic; break;
        case 'U': b.State().underline = !b.State().underline; break;
        case '"': {
            const std::size_t close = codes.find('"', i);
            SetFont(b.State(), codes.substr(i, close == std::string_view::npos ? std::string_view::npos : close - i));
            // Without a closing quote the rest of the string was taken as the font, so parsing
            // ends here.
            i = close == std::string_view::npos ? codes.size() : close + 1;
            break;
        }
        default: break;  // a code we do not print
        }
    }
    return b.Take();
}

}  // namespace corvanel::headerfooter
