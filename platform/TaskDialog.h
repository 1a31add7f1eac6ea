// A task dialog of our own: title, a bold main instruction above a plain
// content text, an icon, common buttons and custom buttons, run modally.
// Its result is the identifier of the button chosen: 1 OK, 2 Cancel,
// 4 Retry, 6 Yes, 7 No, 8 Close, and 100 + position for a custom button.
#pragma once

#include <QDialog>

#include <functional>
#include <set>
#include <string>
#include <vector>

class QLabel;
class QPushButton;

namespace trev {

enum TTaskDialogIcon { tiBlank, tiWarning, tiQuestion, tiError, tiInformation };
enum TCommonButton { cbOK, cbYes, cbNo, cbCancel, cbRetry, cbClose };

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDRETRY = 4;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr int IDCLOSE = 8;
inline constexpr int kFirstCustomButtonResult = 100;

class TTaskDialog : public QDialog {
public:
    explicit TTaskDialog(QWidget* parent = nullptr);

    std::string Title;
    std::string Instruction;  // hidden when empty
    std::string Content;      // hidden when empty
    TTaskDialogIcon Icon = tiBlank;
    std::set<TCommonButton> CommonButtons;   // shown as OK, Yes, No, Cancel, Retry, Close
    std::vector<std::string> CustomButtons;  // shown after them, in order

    // Builds the window and runs it modally; the identifier of the button
    // chosen. A box given no button shows OK. Escape and the close request
    // act as Cancel; without a Cancel button the close request does nothing
    // and the title bar has no close button, and Escape does nothing either
    // unless OK is the box's only button: Escape then chooses OK.
    int Execute();

    // While it runs: the buttons in the order shown, the labels and the icon.
    const std::vector<QPushButton*>& Buttons() const { return buttons_; }
    QLabel* InstructionLabel() const { return instruction_; }
    QLabel* ContentLabel() const { return content_; }
    QLabel* IconLabel() const { return icon_; }

    // Called with each dialog once it is shown (tests drive it from there).
    static void SetShownHook(std::function<void(TTaskDialog&)> hook);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void Build();

    std::vector<QPushButton*> buttons_;
    QLabel* instruction_ = nullptr;
    QLabel* content_ = nullptr;
    QLabel* icon_ = nullptr;
    bool okAlone_ = false;  // OK is the only button shown
};

}  // namespace trev
