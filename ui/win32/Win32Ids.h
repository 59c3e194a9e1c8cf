// SPDX-License-Identifier: MIT
#pragma once

// Window classes and control identifiers of the program's two windows: whoever inspects the
// running program (the end-to-end tests, an accessibility check) finds them by these. And the
// resource that holds each of the menu's pictures.

#include "MenuLayout.h"
#include "Resources.h"

#include <string_view>
#include <utility>

namespace vornak::ui::win32 {

inline constexpr wchar_t kMenuClass[] = L"VornakMenu.frmMain";
inline constexpr wchar_t kFindExeClass[] = L"VornakMenu.frmFindExe";

// frmMain's controls: child windows, the pictures of class BUTTON, the labels of class STATIC.
inline constexpr int kCloseId = 1001;
inline constexpr int kMinimiseId = 1002;
inline constexpr int kExitId = 1003;
inline constexpr int kUrlId = 1004;
inline constexpr int kTitleId = 1005;
// imgJump index k has the identifier kJumpBaseId + k.
inline constexpr int kJumpBaseId = 1010;

constexpr int ControlId(const MenuControl& control) {
    if (control.name == "imgJump")
        return kJumpBaseId + control.index;
    constexpr std::pair<std::string_view, int> kIds[] = {
        {"imgClose", kCloseId}, {"imgMinimise", kMinimiseId}, {"imgExit", kExitId},
        {"lblKvURL", kUrlId},   {"lblTitle", kTitleId},
    };
    for (const auto& [name, id] : kIds)
        if (control.name == name)
            return id;
    return 0;
}

constexpr int PictureResource(const MenuControl& control) {
    switch (control.picture) {
    case MenuPicture::Close:
        return VORNAK_IDB_CLOSE;
    case MenuPicture::Minimise:
        return VORNAK_IDB_MINIMISE;
    case MenuPicture::Exit:
        return VORNAK_IDB_EXIT;
    case MenuPicture::Jump:
        return VORNAK_IDB_JUMP_BASE + control.index;
    case MenuPicture::None:
        break;
    }
    return 0;
}

// frmFindExe's controls. OK carries IDOK (1), the identifier the dialog keyboard presses on Enter
// when no other button has the focus; Cancel must not carry IDCANCEL (2), or Esc would press it.
inline constexpr int kOkId = 1;
inline constexpr int kCancelId = 1102;
inline constexpr int kPathNameId = 1103;
inline constexpr int kPromptId = 1104;

} // namespace vornak::ui::win32
