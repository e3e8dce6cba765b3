/*
 * Builds a touch keypad of letter keys, number keys and four command keys around a right-aligned
 * display, and returns what the clerk types. Each key press passes the display text and the key's
 * caption to KeypadText and writes the result back through setText, which also puts the caret at
 * the end and the focus on the display. ShowInput2 prepares the display and caption, clears
 * m_entered and blocks in the modal service; only cmdEnter_Click sets m_entered, so every other
 * way out returns false. Enter on a keyboard reaches cmdEnter_Click both through the display's
 * filter and through keyPressEvent.
 */
#include "dialogs/frmANumKey.h"

#include "app/ErrorLog.h"
#include "app/Utilities.h"
#include "dialogs/KeypadText.h"
#include "platform/UiServices.h"
#include "ui/ModalWindows.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace
{
// Keys are square, this many twips on a side before twips::toPixels.
constexpr int KeySize = 735;
// Letter keys fill rows of this many, left to right.
constexpr int AlphaColumns = 6;

QPushButton* makeKey(const QString& caption, QWidget* parent)
{
    auto* key = new QPushButton(caption, parent);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(15.75);
    font.setBold(true);
    key->setFont(font);
    key->setFixedSize(twips::toPixels(KeySize), twips::toPixels(KeySize));
    // The display keeps the focus, so a typed key and a pressed key land in the same place.
    key->setFocusPolicy(Qt::NoFocus);
    key->setAutoDefault(false);
    return key;
}
} // namespace

frmANumKey::frmANumKey(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_txtDisp(new QLineEdit(this)), m_elaMsg(new QLabel(this)), m_cmdBack(makeKey(QString(), this)),
      m_cmdDel(makeKey(QStringLiteral("清除"), this)), m_cmdExit(makeKey(QStringLiteral("離開"), this)),
      m_cmdEnter(makeKey(QStringLiteral("確定"), this))
{
    try {
        setFixedSize(twips::toPixels(10530), twips::toPixels(6015));
        setStyleSheet(QStringLiteral("frmANumKey { background: #c0c0c0; }"));

        QFont dispFont(QStringLiteral("Times New Roman"));
        dispFont.setPointSize(24);
        dispFont.setBold(true);
        m_txtDisp->setFont(dispFont);
        m_txtDisp->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The filter keeps the caret at the end on focus and turns Enter into a confirm.
        m_txtDisp->installEventFilter(this);

        auto* alpha = new QGridLayout;
        alpha->setSpacing(twips::toPixels(45));
        int position = 0;
        m_cmdAlpha.append(nullptr); // the keys count from 1
        // Index 28 is connected like the others but hidden and takes no grid position, so the keys
        // after it close the gap: index 29 goes to position 27, row 27 / 6 = 4, column 27 % 6 = 3.
        // The 29 shown keys fill rows 0 to 4, the last row holding five.
        for (int index = 1; index <= 30; ++index) {
            QPushButton* key = makeKey(KeypadText::alphaCaption(index), this);
            m_cmdAlpha.append(key);
            // The index is captured by value, so each key reports its own.
            connect(key, &QPushButton::clicked, this, [this, index] { cmdAlpha_Click(index); });
            if (index == 28) {
                key->hide();
                continue;
            }
            alpha->addWidget(key, position / AlphaColumns, position % AlphaColumns);
            ++position;
        }

        auto* numbers = new QGridLayout;
        numbers->setSpacing(twips::toPixels(45));
        // Eleven number keys: m_cmdNum[i] is the key of index i, 10 being the last.
        for (int index = 0; index <= 10; ++index) {
            QPushButton* key = makeKey(KeypadText::numberCaption(index), this);
            m_cmdNum.append(key);
            connect(key, &QPushButton::clicked, this, [this, index] { cmdNum_Click(index); });
        }
        // Telephone order: 7 8 9 on top, 0 and 00 at the bottom.
        for (int digit = 1; digit <= 9; ++digit)
            numbers->addWidget(m_cmdNum[digit], 2 - (digit - 1) / 3, (digit - 1) % 3);
        // Digit d goes to row 2 - (d - 1) / 3, column (d - 1) % 3: digit 1 at row 2 column 0,
        // digit 9 at row 0 column 2. Row 3 holds 0, the index-10 key and backspace; row 4 holds
        // the three command keys.
        numbers->addWidget(m_cmdNum[0], 3, 0);
        numbers->addWidget(m_cmdNum[10], 3, 1);
        numbers->addWidget(m_cmdBack, 3, 2);
        numbers->addWidget(m_cmdDel, 4, 0);
        numbers->addWidget(m_cmdExit, 4, 1);
        numbers->addWidget(m_cmdEnter, 4, 2);

        // The backspace key has no caption; it shows the style's back arrow and a tooltip instead.
        m_cmdBack->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
        m_cmdBack->setIconSize(QSize(twips::toPixels(450), twips::toPixels(450)));
        m_cmdBack->setToolTip(QStringLiteral("Backspace"));
        m_cmdEnter->setDefault(true);
        QFont captionFont(QStringLiteral("新細明體"));
        captionFont.setPointSizeF(12);
        captionFont.setBold(true);
        // These captions are words, so they get this font in place of the Times New Roman set by
        // makeKey.
        for (QPushButton* key : {m_cmdDel, m_cmdExit, m_cmdEnter})
            key->setFont(captionFont);

        connect(m_cmdBack, &QPushButton::clicked, this, &frmANumKey::cmdBack_Click);
        connect(m_cmdDel, &QPushButton::clicked, this, &frmANumKey::cmdDel_Click);
        connect(m_cmdExit, &QPushButton::clicked, this, &frmANumKey::cmdExit_Click);
        connect(m_cmdEnter, &QPushButton::clicked, this, &frmANumKey::cmdEnter_Click);

        m_elaMsg->setFrameShape(QFrame::Panel);
        m_elaMsg->setFrameShadow(QFrame::Sunken);
        m_elaMsg->setFont(captionFont);
        m_elaMsg->setFixedHeight(twips::toPixels(420));

        auto* keys = new QHBoxLayout;
        keys->addLayout(alpha);
        keys->addSpacing(twips::toPixels(240));
        keys->addLayout(numbers);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_txtDisp);
        layout->addLayout(keys);
        layout->addWidget(m_elaMsg);

        m_elaMsg->setText(QStringLiteral("英文/數字輸入視窗"));
    } catch (...) {
        ErrLog(QStringLiteral("frmNumKey_Form_Load"));
    }
}

bool frmANumKey::ShowInput2(QString& pvInputText, const QString& pvHeader,
                            const std::optional<QString>& pvDefault)
{
    try {
        // Font size and echo mode are set again on every showing, so changes made through
        // txtDisp() on an earlier call do not carry over.
        QFont font = m_txtDisp->font();
        font.setPointSize(24);
        m_txtDisp->setFont(font);
        m_txtDisp->setEchoMode(QLineEdit::Normal);
        // An empty header gives a generic caption and a blank message line; otherwise the header
        // is used for both.
        if (pvHeader.isEmpty()) {
            setWindowTitle(QStringLiteral("英文數字輸入視窗"));
            m_elaMsg->setText(QString());
        } else {
            setWindowTitle(pvHeader);
            m_elaMsg->setText(pvHeader);
        }
        // Without a default the display starts empty.
        setText(pvDefault.value_or(QString()));
        m_entered = false;
        m_placement.placeOrBottomRight(*this);
        modals().showModal(*this);
        // Exit, Esc or the close box leave m_entered false, so pvInputText is not written.
        if (!m_entered)
            return false;
        pvInputText = m_txtDisp->text();
        return true;
    } catch (...) {
        return false;
    }
}

void frmANumKey::setText(const QString& text)
{
    m_txtDisp->setText(text);
    // The caret goes after the last character, so appended keys and Backspace act at the end.
    m_txtDisp->setCursorPosition(static_cast<int>(text.size()));
    m_txtDisp->setFocus();
}

void frmANumKey::cmdAlpha_Click(int index)
{
    setText(KeypadText::append(m_txtDisp->text(), KeypadText::alphaCaption(index)));
}

void frmANumKey::cmdNum_Click(int index)
{
    setText(KeypadText::append(m_txtDisp->text(), KeypadText::numberCaption(index)));
}

void frmANumKey::cmdBack_Click()
{
    try {
        setText(KeypadText::back(m_txtDisp->text()));
    } catch (...) {
        ErrLog(QStringLiteral("frmNumKey_cmdBack_Click"));
    }
}

void frmANumKey::cmdDel_Click()
{
    setText(KeypadText::clear());
}

void frmANumKey::cmdEnter_Click()
{
    try {
        m_entered = true;
        // The flag is set before done() so ShowInput2 sees it once the modal call returns.
        done(QDialog::Accepted);
    } catch (...) {
        ErrLog(QStringLiteral("frmNumKey_cmdEnter_Click"));
    }
}

void frmANumKey::cmdExit_Click()
{
    try {
        done(QDialog::Rejected);
    } catch (...) {
        ErrLog(QStringLiteral("frmNumKey_cmdExit_Click"));
    }
}

bool frmANumKey::eventFilter(QObject* watched, QEvent* event)
{
    // Deferred with a zero timer so it runs after the line edit's own focus handling; the focus
    // event itself still passes on.
    if (watched == m_txtDisp && event->type() == QEvent::FocusIn) {
        // The line edit selects its whole text on some focus changes; the caret belongs at the end.
        QTimer::singleShot(0, m_txtDisp,
                           [this] { m_txtDisp->setCursorPosition(int(m_txtDisp->text().size())); });
    }
    if (watched == m_txtDisp && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            try {
                cmdEnter_Click();
            } catch (...) {
                ErrLog(QStringLiteral("frmNumKey_Form_KeyPress"));
            }
            // Consumed so the line edit and the dialog do not act on the same Enter again.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmANumKey::keyPressEvent(QKeyEvent* event)
{
    // An Enter that reaches the dialog itself, not through the display, confirms the same way.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        cmdEnter_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmANumKey::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The keys never take focus, so the display is focused again once the window is shown.
    m_txtDisp->setFocus();
}
