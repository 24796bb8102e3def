// Automation on streams: standard input or a script file, standard output and
// error (the executable), string streams (the tests). The web build has no
// iostreams and feeds runAutomation the page's text instead.
#include <istream>
#include <ostream>

#include "app/app.h"

namespace app {

namespace {

class StreamIO : public AutomationIO {
public:
    StreamIO(std::istream& in, std::ostream& out, std::ostream& err) : in_(in), out_(out), err_(err) {}
    int get() override {
        const auto c = in_.get();
        return c == std::char_traits<char>::eof() ? -1 : static_cast<int>(c);
    }
    void out(const std::string& text) override { out_ << text; }
    void err(const std::string& text) override { err_ << text << std::flush; }
    void flush() override { out_.flush(); }

private:
    std::istream& in_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace

int runAutomation(eng::Engine& e, std::istream& in, std::ostream& out, std::ostream& err, int firstLine) {
    StreamIO io(in, out, err);
    return runAutomation(e, io, firstLine);
}

}  // namespace app
