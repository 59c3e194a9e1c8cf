// SPDX-License-Identifier: MIT
#pragma once

#include "FindExeHandlers.h"
#include "FindExeLayout.h"
#include "Launcher.h"
#include "Platform.h"
#include "Win32Window.h"

#include <functional>
#include <string>

namespace vornak::ui::win32 {

// The locate-game dialog on Win32: a fixed tool window with the system's own buttons, text box
// and label, and the system's dialog keyboard (Tab, Enter, the access key). OK and Cancel go to
// FindExeHandlers.
class Win32FrmFindExe final : public Win32Window {
public:
    Win32FrmFindExe(Launcher& launcher, DesktopServices& desktop, HINSTANCE instance, Units units,
                    std::function<void()> openMenu);
    ~Win32FrmFindExe() override;

    FindExeHandlers& Handlers() { return handlers_; }
    void Show() override;

    // The dialog keyboard, for the message loop: true when the message was the dialog's and has
    // been dealt with.
    bool TakeDialogMessage(MSG& message);

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The controls placed and their font made again for units_, after a change of DPI.
    void LayOut() override;
    SIZE OuterSizeAt(Units units) const override;
    HWND AddControl(const wchar_t* className, const wchar_t* text, DWORD style, DWORD exStyle,
                    const TwipRect& rect, int id);
    std::string Entry() const;

    FindExeHandlers handlers_;
    HINSTANCE instance_;
    HFONT font_ = nullptr;
    HWND cmdOK_ = nullptr;
    HWND txtPathName_ = nullptr;
    bool shown_ = false;
};

} // namespace vornak::ui::win32
