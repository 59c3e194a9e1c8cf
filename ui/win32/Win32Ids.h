#pragma once

// Window classes and control identifiers of the program's two windows: whoever inspects the
// running program (the end-to-end tests, an accessibility check) finds them by these.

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

// frmFindExe's controls. OK carries IDOK (1), the identifier the dialog keyboard presses on Enter
// when no other button has the focus; Cancel must not carry IDCANCEL (2), or Esc would press it.
inline constexpr int kOkId = 1;
inline constexpr int kCancelId = 1102;
inline constexpr int kPathNameId = 1103;
inline constexpr int kPromptId = 1104;

} // namespace vornak::ui::win32
