#pragma once

#include "platform/file_chooser.h"

// The desktop's file choice: Qt's file dialog, window-modal, answering on the UI thread.
class FileDialog : public platform::FileChooser {
public:
    void choose(Purpose purpose, const QString& title, const QString& suggested, const QString& filter,
                Chosen chosen) override;
};
