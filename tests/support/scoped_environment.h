#pragma once

// Environment variables changed for one test and put back when it ends.

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace zd::test {

// Remembers `name`'s value, or that it was unset, and puts that back when
// destroyed; sets `value` in between when one is given.
class ScopedEnvironment {
public:
    explicit ScopedEnvironment(const char* name) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
    }
    ScopedEnvironment(const char* name, const std::string& value) : ScopedEnvironment(name) {
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() { restore(); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void restore() const {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// The same for TZ, which the time functions only read again at tzset().
class ScopedTimeZone {
public:
    ScopedTimeZone() = default; // remembers only; a test may set TZ itself
    explicit ScopedTimeZone(const std::string& zone) : tz_("TZ", zone) { tzset(); }
    ~ScopedTimeZone() {
        tz_.restore();
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    ScopedEnvironment tz_{"TZ"};
};

} // namespace zd::test
