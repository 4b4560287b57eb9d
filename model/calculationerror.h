/*
 * An exception that carries one of four failure kinds along with its message; unless a message is
 * given, the text is the fixed one messageFor returns for the kind.
 */
#pragma once

#include <stdexcept>
#include <string>

namespace tessora {

// The failures a calculation can raise, with the texts the window shows in
// its message box.
class CalculationError : public std::runtime_error
{
public:
    enum class Kind
    {
        DivisionByZero,
        InvalidOperation,
        Overflow,
        InvalidConversion
    };

    explicit CalculationError(Kind kind) : std::runtime_error(messageFor(kind)), m_kind(kind) {}
    // Keeps the kind but takes a custom message, as the conversion errors in the cell arithmetic
    // do when they name the source and target types.
    CalculationError(Kind kind, const std::string &message)
        : std::runtime_error(message), m_kind(kind)
    {
    }

    Kind kind() const { return m_kind; }

    static const char *messageFor(Kind kind)
    {
        switch (kind) {
        case Kind::DivisionByZero:
            return "Floating point division by zero";
        case Kind::InvalidOperation:
            return "Invalid floating point operation";
        case Kind::Overflow:
            return "Floating point overflow";
        case Kind::InvalidConversion:
            return "Invalid variant type conversion";
        }
        // Reached only for a value outside the four enumerators.
        return "Calculation error";
    }

private:
    Kind m_kind;
};

} // namespace tessora
