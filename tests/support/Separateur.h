// Sets the user's decimal separator for one scope, for tests whose texts
// depend on it.
#pragma once

#include <string>

#include "common/FormatSettings.h"

namespace trev::test {

class Separateur {
public:
    explicit Separateur(const std::string& sep) : ancien_(FormatSettings().DecimalSeparator) {
        FormatSettings().DecimalSeparator = sep;
    }
    ~Separateur() { FormatSettings().DecimalSeparator = ancien_; }
    Separateur(const Separateur&) = delete;
    Separateur& operator=(const Separateur&) = delete;

private:
    std::string ancien_;
};

}  // namespace trev::test
