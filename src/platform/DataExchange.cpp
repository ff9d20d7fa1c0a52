/*
 * Moves values between line edits and a dialog's variables. The reading functions take the field's
 * text, trim and parse it where a number is wanted, check the limits they were given, and store
 * the result only after the last check has passed. A field that fails goes through one shared path
 * that prompts, puts the user back in the field and yields false, so a caller can join several
 * reads with && and stop at the first bad one. The writing functions format a value straight into
 * the field.
 */
#include "platform/DataExchange.h"

#include <QLineEdit>
#include <cctype>
#include <charconv>
#include <optional>
#include <string>

#include "platform/Caption.h"
#include "platform/Host.h"

namespace {

// Other white space, such as a no-break space, is not a blank here; it stays in the text and makes
// the number parsers refuse it.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The field's text with its blanks around it removed; characters outside Latin-1 become '?',
// which no number contains.
std::string Trimmed(const QLineEdit* edit) {
    const std::string text = edit->text().toLatin1().toStdString();
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsBlank(text[first])) {
        ++first;
    }
    // For a field of blanks only, first has already reached the end, so this loop does not run and
    // the result is empty, which both parsers refuse.
    while (last > first && IsBlank(text[last - 1])) {
        --last;
    }
    return text.substr(first, last - first);
}

// A decimal number as the framework reads one: sign, digits with an optional point, an
// optional exponent, and nothing else. The conversion itself does not depend on the locale.
std::optional<double> ParseDouble(const std::string& text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    // std::from_chars takes a minus but no plus, so the conversion starts behind either sign and
    // the minus is put back at the end.
    const size_t mantissa = i;
    size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            ++digits;
        }
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, "." and "-" do not.
    if (digits == 0) {
        return std::nullopt;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            ++j;
        }
        const size_t exponent = j;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
            ++j;
        }
        if (j == exponent) {
            return std::nullopt;
        }
        i = j;
    }
    // Leftover characters refuse the whole text, as in "12abc" or "1,5".
    if (i != text.size()) {
        return std::nullopt;
    }
    double value = 0;
    const char* begin = text.data() + mantissa;
    const auto [ptr, ec] = std::from_chars(begin, text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size()) {
        return std::nullopt;  // beyond the range of a double
    }
    return text[0] == '-' ? -value : value;
}

// std::from_chars reads the minus itself and reports a value too large for int as an error, so it
// is refused instead of wrapping round. A point or an exponent leaves ptr short of the end, so
// "5.0" and "1e3" fail too.
std::optional<int> ParseInt(const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') {
        ++first;
        // Without this check "+-5" would pass, since the conversion accepts the minus behind the
        // skipped plus.
        if (first == last || !std::isdigit(static_cast<unsigned char>(*first))) {
            return std::nullopt;
        }
    }
    int value = 0;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last) {
        return std::nullopt;
    }
    return value;
}

// "%.15g" in the C locale, with the exponent padded to three digits as everywhere else.
QString FormatDouble(double value) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    std::string text(buffer, result.ptr);
    const size_t e = text.find('e');
    if (e != std::string::npos) {
        // The exponent's digits start two places behind the 'e', after its sign. "1e+20" has 2 of
        // them, so one zero goes in: "1e+020".
        const size_t digits = text.size() - (e + 2);
        if (digits < 3) {
            text.insert(e + 2, 3 - digits, '0');
        }
    }
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

bool Fail(IHost& host, QLineEdit* edit, const QString& prompt) {
    host.MessageBox(prompt, QString::fromLatin1(kAppCaption), MsgIcon::Exclamation, MsgButtons::Ok);
    edit->setFocus();
    edit->selectAll();
    return false;
}

}  // namespace

bool DdxDouble(IHost& host, QLineEdit* edit, double& value) {
    const std::optional<double> parsed = ParseDouble(Trimmed(edit));
    if (!parsed) {
        return Fail(host, edit, QStringLiteral("Please enter a number."));
    }
    value = *parsed;
    return true;
}

bool DdxDoubleRange(IHost& host, QLineEdit* edit, double& value, double min, double max) {
    const std::optional<double> parsed = ParseDouble(Trimmed(edit));
    if (!parsed) {
        return Fail(host, edit, QStringLiteral("Please enter a number."));
    }
    // Both limits are allowed values: between 1 and 10, 10 passes and 10.5 does not.
    if (*parsed < min || *parsed > max) {
        return Fail(host, edit,
                    QStringLiteral("Please enter a number between %1 and %2.")
                        .arg(FormatDouble(min), FormatDouble(max)));
    }
    value = *parsed;
    return true;
}

bool DdxInt(IHost& host, QLineEdit* edit, int& value) {
    const std::optional<int> parsed = ParseInt(Trimmed(edit));
    if (!parsed) {
        return Fail(host, edit, QStringLiteral("Please enter an integer."));
    }
    value = *parsed;
    return true;
}

bool DdxIntRange(IHost& host, QLineEdit* edit, int& value, int min, int max) {
    const std::optional<int> parsed = ParseInt(Trimmed(edit));
    if (!parsed) {
        return Fail(host, edit, QStringLiteral("Please enter an integer."));
    }
    if (*parsed < min || *parsed > max) {
        return Fail(host, edit,
                    QStringLiteral("Please enter an integer between %1 and %2.").arg(min).arg(max));
    }
    value = *parsed;
    return true;
}

bool DdxText(IHost& host, QLineEdit* edit, QString& value, int maxLength) {
    const QString text = edit->text();
    // The text is not trimmed, so blanks count and are stored. size() counts UTF-16 units; a
    // character outside the basic plane counts as two.
    if (text.size() > maxLength) {
        return Fail(host, edit,
                    QStringLiteral("Please enter no more than %1 characters.").arg(maxLength));
    }
    value = text;
    return true;
}

// The padded exponent reads back through DdxDouble: "1e+020" gives 1e20 again.
void DdxSetDouble(QLineEdit* edit, double value) {
    edit->setText(FormatDouble(value));
}

void DdxSetInt(QLineEdit* edit, int value) {
    edit->setText(QString::number(value));
}
