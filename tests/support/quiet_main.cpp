// The test programs' main. What the code under test says on stderr of the faults it meets and
// goes on from (a save that cannot be written, a window template that is missing) is kept aside
// for each test and shown only when the test fails, so a passing test prints nothing of it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

namespace {

class QuietStderr : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override {
        Flush();
        _kept = std::tmpfile();
        _stderr = _kept ? ::dup(STDERR_FILENO) : -1;
        if (_stderr >= 0 && ::dup2(::fileno(_kept), STDERR_FILENO) >= 0) return;
        Restore();  // nothing kept aside: the test speaks on stderr as it would
    }
    void OnTestEnd(const testing::TestInfo& test) override {
        Flush();
        if (_stderr >= 0 && test.result()->Failed()) {
            std::rewind(_kept);
            char buffer[4096];
            for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, _kept)) > 0;)
                if (::write(_stderr, buffer, n) < 0) break;
        }
        Restore();
    }

private:
    static void Flush() {
        std::cerr.flush();
        std::fflush(stderr);
    }
    void Restore() {
        if (_stderr >= 0) {
            ::dup2(_stderr, STDERR_FILENO);
            ::close(_stderr);
            _stderr = -1;
        }
        if (_kept) std::fclose(_kept);
        _kept = nullptr;
    }

    FILE* _kept = nullptr;
    int _stderr = -1;  // the real stderr while a test's is kept aside
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // The listener list owns what it is given.
    testing::UnitTest::GetInstance()->listeners().Append(new QuietStderr);
    return RUN_ALL_TESTS();
}
