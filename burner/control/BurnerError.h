#pragma once
// Failures inside the control carry a number and a text, like the errors its Error event reports.

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>

namespace tavrin {

class BurnerError : public std::runtime_error {
public:
    BurnerError(std::int32_t number, const std::string& description)
        : std::runtime_error(description), number_(number) {}
    std::int32_t Number() const { return number_; }

private:
    std::int32_t number_;
};

struct ErrorReport {
    std::int32_t number = 0;
    std::string description;
};

// The number and text of the exception being handled (call inside a catch block).
ErrorReport CurrentErrorReport();

}  // namespace tavrin
