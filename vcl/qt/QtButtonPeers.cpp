/*
 * Joins the model's buttons to Qt's button widgets in both directions. A Qt click reaches the
 * model through the handler connected in TQtButtonPeerBase, and AfterClick then puts the model's
 * resulting state back on the widget. In the other direction, Apply receives the kind of change
 * and each peer copies the matching caption, glyph, style or check state. The model's state is the
 * one that counts: whatever Qt toggled by itself is overwritten.
 */
#include "vcl/qt/QtButtonPeers.h"

#include "vcl/Buttons.h"
#include "vcl/qt/QtConvert.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {
// Builds the icon from the images held side by side in one glyph: index 0 is the normal look,
// index 1 the disabled one. With no first image the result is a null icon, which callers use to
// leave the icon size alone.
QIcon GlyphIcon(const TPicture& glyph, int numGlyphs)
{
    const QPixmap up = QtGlyph(glyph, numGlyphs, 0);
    if (up.isNull())
        return QIcon();
    QIcon icon(up);
    // The second image, when there is one, is the disabled look.
    if (const QPixmap disabled = QtGlyph(glyph, numGlyphs, 1); !disabled.isNull())
        icon.addPixmap(disabled, QIcon::Disabled);
    return icon;
}
}  // namespace

TQtButtonPeerBase::TQtButtonPeerBase(TControl* control, QAbstractButton* button)
    : TQtPeer(control, button)
{
    // Clicks that arrive while the peer is writing to its widget are ignored, so an update does
    // not come back as a user's action. Control() is tested again after the click because the
    // model's handlers run in between and the peer may have lost its control. AfterClick runs
    // inside a TApplyScope for the same reason as the first test.
    QObject::connect(button, &QAbstractButton::clicked, this, [this] {
        if (Applying())
            return;
        PeerAction(this, [](TControl* c) { c->UserClick(); });
        if (Control()) {
            TApplyScope scope(this);
            AfterClick();
        }
    });
}

QAbstractButton* TQtButtonPeerBase::Button() const
{
    return static_cast<QAbstractButton*>(Widget());
}

void TQtButtonPeerBase::ApplyText()
{
    Button()->setText(Control()->Caption());
}

TKeyRoute TQtButtonPeerBase::KeyRoute(int qtKey, Qt::KeyboardModifiers modifiers) const
{
    // The model clicks on Space itself.
    if (qtKey == Qt::Key_Space)
        return TKeyRoute::Model;
    return TQtPeer::KeyRoute(qtKey, modifiers);
}

TQtButtonPeer::TQtButtonPeer(TButton* button, QWidget* parent)
    : TQtButtonPeerBase(button, new QPushButton(parent))
{
    auto* push = static_cast<QPushButton*>(Widget());
    // In a dialog Qt would otherwise make a focused button the default one; here only the model's
    // Default decides, through ApplyStyle.
    push->setAutoDefault(false);
    push->setFocusPolicy(Qt::StrongFocus);
}

void TQtButtonPeer::Apply(TWidgetChange what)
{
    if (what == TWidgetChange::Picture && Control() && Widget()) {
        ApplyGlyph();
        return;
    }
    TQtButtonPeerBase::Apply(what);
}

void TQtButtonPeer::ApplyStyle()
{
    static_cast<QPushButton*>(Widget())->setDefault(static_cast<TButton*>(Control())->Default());
}

// Only a TBitBtn has a glyph, so for a plain TButton the cast gives null and nothing happens. The
// icon size is set to the image's own size, since Qt would otherwise shrink a larger glyph to the
// style's standard icon size.
void TQtButtonPeer::ApplyGlyph()
{
    auto* bitBtn = dynamic_cast<TBitBtn*>(Control());
    if (!bitBtn)
        return;
    const QIcon icon = GlyphIcon(*bitBtn->Glyph(), bitBtn->NumGlyphs());
    Button()->setIcon(icon);
    if (!icon.isNull())
        Button()->setIconSize(QtGlyph(*bitBtn->Glyph(), bitBtn->NumGlyphs()).size());
}

TQtSpeedButtonPeer::TQtSpeedButtonPeer(TSpeedButton* button, QWidget* parent)
    : TQtButtonPeerBase(button, new QToolButton(parent))
{
    // Speed buttons never take the focus.
    Widget()->setFocusPolicy(Qt::NoFocus);
}

TSpeedButton* TQtSpeedButtonPeer::Speed() const
{
    return static_cast<TSpeedButton*>(Control());
}

void TQtSpeedButtonPeer::Apply(TWidgetChange what)
{
    if (!Control() || !Widget())
        return;
    switch (what) {
    case TWidgetChange::Picture:
        ApplyGlyph();
        return;
    case TWidgetChange::Checked:
        ApplyDown();
        return;
    default:
        TQtButtonPeerBase::Apply(what);
    }
}

// The tool button style depends on whether there is a caption, so a new text must also refresh the
// style.
void TQtSpeedButtonPeer::ApplyText()
{
    Button()->setText(Speed()->Caption());
    ApplyStyle();
}

// Chooses what the button shows from glyph, caption and layout. A glyph with a caption and
// blGlyphTop gives text under the icon, any other layout gives text beside it, and a caption alone
// gives text only. Without a caption it is icon only, even when the glyph is empty.
void TQtSpeedButtonPeer::ApplyStyle()
{
    auto* tool = static_cast<QToolButton*>(Widget());
    tool->setAutoRaise(Speed()->Flat());
    const bool hasGlyph = !Speed()->Glyph()->Empty();
    const bool hasText = !Speed()->Caption().isEmpty();
    Qt::ToolButtonStyle style = Qt::ToolButtonIconOnly;
    if (hasText)
        style = hasGlyph
            ? (Speed()->Layout() == blGlyphTop ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon)
            : Qt::ToolButtonTextOnly;
    tool->setToolButtonStyle(style);
    ApplyDown();
}

void TQtSpeedButtonPeer::ApplyGlyph()
{
    const QIcon icon = GlyphIcon(*Speed()->Glyph(), Speed()->NumGlyphs());
    Button()->setIcon(icon);
    if (!icon.isNull())
        Button()->setIconSize(QtGlyph(*Speed()->Glyph(), Speed()->NumGlyphs()).size());
    // A glyph that appears or goes away changes the choice made in ApplyStyle.
    ApplyStyle();
}

// Only a button with a GroupIndex above 0 can stay down: index 3 with Down set shows as pressed,
// index 0 never does. setCheckable must come first, because Qt ignores setChecked on a button that
// is not checkable.
void TQtSpeedButtonPeer::ApplyDown()
{
    const bool grouped = Speed()->GroupIndex() > 0;
    Button()->setCheckable(grouped);
    Button()->setChecked(grouped && Speed()->Down());
}

void TQtSpeedButtonPeer::AfterClick()
{
    ApplyDown();
}

TQtCheckBoxPeer::TQtCheckBoxPeer(TCheckBox* box, QWidget* parent)
    : TQtButtonPeerBase(box, new QCheckBox(parent))
{
    Widget()->setFocusPolicy(Qt::StrongFocus);
}

void TQtCheckBoxPeer::Apply(TWidgetChange what)
{
    if (what == TWidgetChange::Checked && Control() && Widget()) {
        TApplyScope scope(this);
        ApplyState();
        return;
    }
    TQtButtonPeerBase::Apply(what);
}

void TQtCheckBoxPeer::ApplyStyle()
{
    auto* box = static_cast<TCheckBox*>(Control());
    auto* check = static_cast<QCheckBox*>(Widget());
    check->setTristate(box->AllowGrayed());
    // Left-justified means the text stands left of the box.
    check->setLayoutDirection(box->Alignment() == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
    ApplyState();
}

// Also runs after each click, because Qt has already moved the box to its next state by the time
// it reports the click.
void TQtCheckBoxPeer::ApplyState()
{
    auto* check = static_cast<QCheckBox*>(Widget());
    switch (static_cast<TCheckBox*>(Control())->State()) {
    case cbUnchecked:
        check->setCheckState(Qt::Unchecked);
        break;
    case cbChecked:
        check->setCheckState(Qt::Checked);
        break;
    case cbGrayed:
        check->setCheckState(Qt::PartiallyChecked);
        break;
    }
}

void TQtCheckBoxPeer::AfterClick()
{
    ApplyState();
}

TQtRadioButtonPeer::TQtRadioButtonPeer(TRadioButton* button, QWidget* parent)
    : TQtButtonPeerBase(button, new QRadioButton(parent))
{
    // The model unchecks the neighbours.
    Button()->setAutoExclusive(false);
    Widget()->setFocusPolicy(Qt::StrongFocus);
}

void TQtRadioButtonPeer::Apply(TWidgetChange what)
{
    if (what == TWidgetChange::Checked && Control() && Widget()) {
        TApplyScope scope(this);
        AfterClick();
        return;
    }
    TQtButtonPeerBase::Apply(what);
}

void TQtRadioButtonPeer::AfterClick()
{
    Button()->setChecked(static_cast<TRadioButton*>(Control())->Checked());
}
