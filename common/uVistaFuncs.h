// The message box of the main window: a task dialog (bold instruction,
// content, icon, buttons) called with the arguments of the classic message
// box and answering its modal results.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

class QWidget;

namespace trev {

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn {
    mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp,
};

// A set of buttons: TMsgDlgButtons{mbOK, mbHelp}.
class TMsgDlgButtons {
public:
    TMsgDlgButtons() = default;
    TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> buttons) {
        for (const TMsgDlgBtn b : buttons) bits_ |= Bit(b);
    }
    bool Contains(TMsgDlgBtn b) const { return (bits_ & Bit(b)) != 0; }
    TMsgDlgButtons& operator+=(TMsgDlgBtn b) {
        bits_ |= Bit(b);
        return *this;
    }

private:
    static std::uint32_t Bit(TMsgDlgBtn b) { return 1u << static_cast<unsigned>(b); }
    std::uint32_t bits_ = 0;
};

// Modal results.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrAbort = 3;
inline constexpr int mrRetry = 4;
inline constexpr int mrIgnore = 5;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;
inline constexpr int mrAll = 8;
inline constexpr int mrNoToAll = 9;
inline constexpr int mrYesToAll = 10;

// Shows Msg modally: the text before its first CR LF (else its first CR) is
// the instruction, the rest the content; a text without either is all
// content. The title is the kind's caption ("Avertissement", "Erreur",
// "Information", "Confirmation"), the application's title for mtCustom.
// OK, Yes, No, Cancel, Retry and Abort (as Close) are common buttons;
// Ignore, All, No to all and Yes to all custom ones, in that order; Help
// adds nothing and HelpCtx is not used. A box left without a button shows
// OK. Returns the modal result of the button chosen.
int TaskMessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, std::int32_t HelpCtx,
                   QWidget* OwnerWnd);
// The window that owns the box: OwnerWnd; else the parent of the control
// that has the keyboard focus; else the main form; else null.
QWidget* OwnerWindow(QWidget* Wnd);
// The parent window of the control that has the keyboard focus, or null.
QWidget* FocusedParentWindow();

}  // namespace trev
