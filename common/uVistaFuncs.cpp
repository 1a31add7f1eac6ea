/*
 * Shows a message as a task dialog. The owner comes from OwnerWindow, and the message is split at
 * its first line break into instruction and content. Requested buttons become common buttons or
 * captioned custom buttons, and the custom buttons' modal results are recorded by position. After
 * the dialog runs, its result is mapped back to a modal result.
 */
#include "common/uVistaFuncs.h"

#include <QApplication>
#include <QWidget>

#include <array>
#include <vector>

#include "common/ResStrings.h"
#include "platform/Application.h"
#include "platform/TaskDialog.h"

namespace trev {

// Returns the focused control's parent, not the control itself, so a box raised from an edit is
// owned by the form that holds it.
QWidget* FocusedParentWindow() {
    QWidget* focused = QApplication::focusWidget();
    return focused ? focused->parentWidget() : nullptr;
}

QWidget* OwnerWindow(QWidget* Wnd) {
    if (Wnd) return Wnd;
    if (QWidget* parent = FocusedParentWindow()) return parent;
    return MainFormWindow();
}

int TaskMessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, std::int32_t /*HelpCtx*/,
                   QWidget* OwnerWnd) {
    QWidget* owner = OwnerWindow(OwnerWnd);
    // The dialog is parented to the top-level window containing the owner, never to an inner
    // control.
    TTaskDialog dialog(owner ? owner->window() : nullptr);

    switch (DlgType) {
        case mtWarning: dialog.Title = ResStr("SMsgDlgWarning"); break;
        case mtError: dialog.Title = ResStr("SMsgDlgError"); break;
        case mtInformation: dialog.Title = ResStr("SMsgDlgInformation"); break;
        case mtConfirmation: dialog.Title = ResStr("SMsgDlgConfirm"); break;
        case mtCustom: dialog.Title = ApplicationTitle(); break;
    }

    // CR LF is tried before a lone CR, and skip is that separator's length: "Titre\r\nTexte" gives
    // instruction "Titre" and content "Texte".
    std::size_t cut = Msg.find("\r\n");
    std::size_t skip = 2;
    if (cut == std::string::npos) {
        cut = Msg.find('\r');
        skip = 1;
    }
    if (cut != std::string::npos) {
        dialog.Instruction = Msg.substr(0, cut);
        dialog.Content = Msg.substr(cut + skip);
    } else {
        dialog.Content = Msg;
    }

    const std::pair<TMsgDlgBtn, TCommonButton> common[] = {
        {mbOK, cbOK}, {mbYes, cbYes}, {mbNo, cbNo}, {mbCancel, cbCancel}, {mbRetry, cbRetry}, {mbAbort, cbClose},
    };
    for (const auto& [asked, shown] : common)
        if (Buttons.Contains(asked)) dialog.CommonButtons.insert(shown);

    // The modal result each custom button stands for, by its position.
    std::array<std::int32_t, 4> customResults{};
    struct Custom {
        TMsgDlgBtn asked;
        const char* caption;
        int result;
    };
    const Custom custom[] = {
        {mbIgnore, "SMsgDlgIgnore", mrIgnore},
        {mbAll, "SMsgDlgAll", mrAll},
        {mbNoToAll, "SMsgDlgNoToAll", mrNoToAll},
        {mbYesToAll, "SMsgDlgYesToAll", mrYesToAll},
    };
    for (const Custom& c : custom) {
        if (!Buttons.Contains(c.asked)) continue;
        // The slot is the count before the push. Asking for Ignore and YesToAll puts mrIgnore in
        // slot 0 and mrYesToAll in slot 1.
        customResults[dialog.CustomButtons.size()] = c.result;
        dialog.CustomButtons.push_back(ResStr(c.caption));
    }

    switch (DlgType) {
        case mtWarning: dialog.Icon = tiWarning; break;
        case mtError: dialog.Icon = tiError; break;
        case mtInformation: dialog.Icon = tiInformation; break;
        case mtConfirmation: dialog.Icon = tiQuestion; break;
        case mtCustom: dialog.Icon = tiBlank; break;
    }

    const int r = dialog.Execute();
    switch (r) {
        case IDOK:
        case IDCANCEL:
        case 3:
        case IDRETRY:
        case IDYES:
        case IDNO:
            return r;
        case IDCLOSE:
            // The Close button stands for Abort.
            return Buttons.Contains(mbAbort) ? mrAbort : r;
        default:
            break;
    }
    // A result of kFirstCustomButtonResult + 1 returns customResults[1], the second custom button
    // added.
    if (r >= kFirstCustomButtonResult && r < kFirstCustomButtonResult + static_cast<int>(customResults.size()))
        return customResults[static_cast<std::size_t>(r - kFirstCustomButtonResult)];
    return r;
}

}  // namespace trev
