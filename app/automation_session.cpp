#include "app/app.h"

namespace app {

namespace {

// The caller's text read where it lies (the page's can be megabytes long);
// what the lines print is kept.
class TextIO : public AutomationIO {
public:
    explicit TextIO(std::string_view text) : text_(text) {}
    int get() override { return at_ < text_.size() ? static_cast<unsigned char>(text_[at_++]) : -1; }
    void out(const std::string& text) override { out_ += text; }
    void err(const std::string& text) override { err_ += text; }
    std::string printed() const { return out_ + err_; }

private:
    std::string_view text_;
    size_t at_ = 0;
    std::string out_, err_;
};

}  // namespace

std::string AutomationSession::run(std::string_view lines) {
    TextIO text(lines);
    runAutomation(engine_, text, linesRun_ + 1);
    // Each call is at least one line (an empty one too), and a newline at its
    // end only ends its last line.
    for (char c : lines) linesRun_ += c == '\n';
    if (lines.empty() || lines.back() != '\n') ++linesRun_;
    return text.printed();
}

}  // namespace app
