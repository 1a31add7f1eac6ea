/*
 * Builds and runs a modal message box from the public fields set before Execute. Execute calls
 * Build, which lays out the icon, the instruction and content labels and a row of buttons, then
 * runs exec; each button's click ends the dialog through done with its identifier, which exec
 * returns. The shown hook is one function shared by all dialogs. Escape goes through
 * keyPressEvent, which uses okAlone_ from Build, and otherwise falls to reject, which alone
 * decides whether the box may close without a button.
 */
#include "platform/TaskDialog.h"

#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "common/ResStrings.h"

namespace trev {
namespace {

// A function-local static, so the hook exists on first use and every dialog sees the same one; an
// empty function means no hook.
std::function<void(TTaskDialog&)>& ShownHook() {
    static std::function<void(TTaskDialog&)> hook;
    return hook;
}

struct CommonInfo {
    TCommonButton button;
    const char* caption;  // resource string
    int result;
    const char* objectName;
};

// This table's order fixes the order of the common buttons on screen. Each entry gives the
// button's caption resource name, its result identifier and its object name.
constexpr CommonInfo kCommon[] = {
    {cbOK, "SMsgDlgOK", IDOK, "cbOK"},             {cbYes, "SMsgDlgYes", IDYES, "cbYes"},
    {cbNo, "SMsgDlgNo", IDNO, "cbNo"},             {cbCancel, "SMsgDlgCancel", IDCANCEL, "cbCancel"},
    {cbRetry, "SMsgDlgRetry", IDRETRY, "cbRetry"}, {cbClose, "SMsgDlgClose", IDCLOSE, "cbClose"},
};

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

TTaskDialog::TTaskDialog(QWidget* parent) : QDialog(parent) {}

void TTaskDialog::SetShownHook(std::function<void(TTaskDialog&)> hook) { ShownHook() = std::move(hook); }

void TTaskDialog::Build() {
    setWindowTitle(Q(Title));
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    outer->addLayout(top);

    icon_ = new QLabel(this);
    icon_->setObjectName(QStringLiteral("icon"));
    bool hasIcon = true;
    QStyle::StandardPixmap pixmap = QStyle::SP_MessageBoxInformation;
    switch (Icon) {
        case tiWarning: pixmap = QStyle::SP_MessageBoxWarning; break;
        case tiQuestion: pixmap = QStyle::SP_MessageBoxQuestion; break;
        case tiError: pixmap = QStyle::SP_MessageBoxCritical; break;
        case tiInformation: pixmap = QStyle::SP_MessageBoxInformation; break;
        case tiBlank: hasIcon = false; break;
    }
    if (hasIcon) {
        const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        icon_->setPixmap(style()->standardIcon(pixmap, nullptr, this).pixmap(size, size));
        icon_->setAlignment(Qt::AlignTop);
        top->addWidget(icon_);
    } else {
        icon_->hide();
    }

    auto* texts = new QVBoxLayout;
    top->addLayout(texts, 1);
    instruction_ = new QLabel(Q(Instruction), this);
    instruction_->setObjectName(QStringLiteral("instruction"));
    instruction_->setTextFormat(Qt::PlainText);
    instruction_->setWordWrap(true);
    QFont bold = instruction_->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    instruction_->setFont(bold);
    instruction_->setVisible(!Instruction.empty());
    texts->addWidget(instruction_);
    content_ = new QLabel(Q(Content), this);
    content_->setObjectName(QStringLiteral("content"));
    content_->setTextFormat(Qt::PlainText);
    content_->setWordWrap(true);
    content_->setVisible(!Content.empty());
    texts->addWidget(content_);
    texts->addStretch();

    auto* row = new QHBoxLayout;
    row->addStretch();
    outer->addLayout(row);
    auto add = [&](const QString& caption, int result, const QString& name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        // The result is captured by value, so each button ends exec with its own identifier.
        connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
        row->addWidget(b);
        buttons_.push_back(b);
    };
    // A box asked with no button at all shows OK, as the system's does: it
    // could not be closed otherwise.
    std::set<TCommonButton> common = CommonButtons;
    if (common.empty() && CustomButtons.empty()) common.insert(cbOK);
    for (const CommonInfo& c : kCommon)
        if (common.count(c.button)) add(Q(ResStr(c.caption)), c.result, QString::fromLatin1(c.objectName));
    // Taken from common after the default OK is added, so a box given no button at all also takes
    // Escape as OK.
    okAlone_ = common == std::set<TCommonButton>{cbOK} && CustomButtons.empty();
    // Custom results count up from 100 by position: the first is 100 and named custom0, the third
    // is 102 and named custom2.
    for (std::size_t i = 0; i < CustomButtons.size(); ++i)
        add(Q(CustomButtons[i]), kFirstCustomButtonResult + static_cast<int>(i),
            QStringLiteral("custom%1").arg(i));
    // The first button shown is the default and takes focus, so Enter chooses it; with Yes and No
    // asked, that is Yes.
    if (!buttons_.empty()) {
        buttons_.front()->setDefault(true);
        buttons_.front()->setFocus();
    }
    setMinimumWidth(400);
    // The close request stands for Cancel: a box without Cancel refuses it
    // (reject) and so has no close button in its title bar.
    if (!CommonButtons.count(cbCancel))
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

int TTaskDialog::Execute() {
    Build();
    return exec();
}

void TTaskDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (ShownHook())
        QTimer::singleShot(0, this, [this] {
            if (ShownHook()) ShownHook()(*this);
        });
}

// A box whose only button is OK closes on Escape with OK, as the desktop's
// own message boxes do; any other box leaves Escape to Cancel (reject).
void TTaskDialog::keyPressEvent(QKeyEvent* event) {
    // The platform's cancel key sequence, not a fixed key.
    if (okAlone_ && event->matches(QKeySequence::Cancel)) {
        done(IDOK);
        return;
    }
    QDialog::keyPressEvent(event);
}

// Reached by Escape when OK is not alone and by the close request. It tests CommonButtons rather
// than the buttons shown; without cbCancel it does nothing and the dialog stays open.
void TTaskDialog::reject() {
    if (CommonButtons.count(cbCancel)) done(IDCANCEL);
}

}  // namespace trev
