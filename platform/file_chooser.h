#pragma once

#include <QString>
#include <functional>

namespace platform {

// The device's way of letting the user pick a file to read or a place to write one.
class FileChooser {
public:
    using Chosen = std::function<void(const QString& path)>;
    enum class Purpose { Open, Save };

    virtual ~FileChooser() = default;
    // Shows the choice and returns at once. `chosen` runs once on the app thread with the path the
    // user picked; it never runs when the choice is dismissed. `suggested`: the file name offered
    // for saving; `filter`: the kinds of file shown, such as "CSV (*.csv)".
    virtual void choose(Purpose purpose, const QString& title, const QString& suggested,
                        const QString& filter, Chosen chosen) = 0;
};

} // namespace platform
