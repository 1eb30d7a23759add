// The flat button's looks, clicks by mouse, keys and access keys, hover and focus movement.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>

#include "editor/XPButton.h"

namespace {

using Rgb = std::tuple<int, int, int>;

// Reads one pixel as a red, green, blue triple, so expectations compare colour without alpha and a
// failing EXPECT_EQ prints the three numbers.
Rgb At(const QImage& image, int x, int y) {
  const QColor c = image.pixelColor(x, y);
  return {c.red(), c.green(), c.blue()};
}

// A window with three flat buttons in a row of the tab order, shown and active.
struct Form {
  QWidget window;
  // The window owns the three buttons and deletes them with itself; b[1] is the button under test,
  // and b[0] and b[2] are its neighbours in the tab order.
  XPButton* b[3];
  // One spy per button counts that button's Click signals from the moment the form is built.
  std::unique_ptr<QSignalSpy> clicks[3];

  // The buttons are made in order, so the default tab order is b[0], b[1], b[2]; they are 120 by
  // 25 at y = 10, 50 and 90.
  Form() {
    window.resize(300, 200);
    for (int i = 0; i < 3; ++i) {
      b[i] = new XPButton(QString("Button %1").arg(i), &window);
      b[i]->setGeometry(10, 10 + 40 * i, 120, 25);
      clicks[i] = std::make_unique<QSignalSpy>(b[i], &XPButton::Click);
    }
    window.show();
    window.activateWindow();
    // Key and focus events reach the buttons only in an active window; a failure here is recorded
    // but the case goes on.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  // A held button or a pointer left over a button would carry over into the next form.
  ~Form() {
    // A case may end with the left button still down, as the pressed-look case does, so it is
    // released before the window goes.
    if (QApplication::mouseButtons() & Qt::LeftButton) QTest::mouseRelease(&window, Qt::LeftButton);
    Away();
  }
  // Most checks act on the middle button, which has a neighbour on each side.
  XPButton& btn() { return *b[1]; }
  int Clicks(int i = 1) const { return int(clicks[i]->count()); }
  // The button rendered on its own, used where only pixels away from the corners are checked.
  QImage Look() { return btn().grab().toImage(); }
  // The button as it shows in its window, its cut corners included.
  QImage Seen() { return window.grab(btn().geometry()).toImage(); }
  void Focus() {
    btn().setFocus();
    QApplication::processEvents();
  }
  // (60, 12) is near the middle of the 120 by 25 button.
  void Hover() { QTest::mouseMove(&btn(), QPoint(60, 12)); }
  // (250, 180) is inside the window but below and to the right of all three buttons, which span x
  // 10 to 130 and y 10 to 115.
  void Away() { QTest::mouseMove(&window, QPoint(250, 180)); }
};

// A single ampersand marks the next character and the key comes back lower case ("&Save" gives
// 's'); "&&" is a literal ampersand, so "a&&b&c" gives 'c'; a trailing or lone ampersand gives no
// key.
TEST(AccessKeyOf, FollowsTheAmpersandRule) {
  const struct {
    const char* caption;
    QChar key;
  } cases[] = {
      {"&Save", u's'},     {"Sa&ve", u'v'},   {"a&&b", QChar()},   {"a&&b&c", u'c'},
      {"a&&&x", u'x'},     {"Save&", QChar()}, {"&", QChar()},      {"S", QChar()},
      {"No key", QChar()}, {"&&&&x", QChar()}, {"a&&b&&c&d", QChar()},
  };
  // Streaming the caption names the failing case.
  for (const auto& c : cases) EXPECT_EQ(AccessKeyOf(c.caption), c.key) << c.caption;
}

TEST(XPButtonLook, EachStateDrawsItsFaceFrameAndEdges) {
  // h is the button's height and r its last column: a 120-pixel width gives columns 0 to 119.
  const int h = 25, r = 119;
  const Rgb frame{0, 60, 116}, white{255, 255, 255};
  const struct {
    const char* name;
    std::function<void(Form&)> setup;
    std::vector<std::tuple<int, int, Rgb>> pixels;
  } cases[] = {
      {"normal", [](Form&) {},
       {{4, 1, white}, {4, 3, {255, 255, 253}}, {4, h - 2, {214, 208, 197}}, {4, h - 4, {236, 235, 230}},
        {0, 12, frame}, {1, 1, {37, 87, 131}}, {0, 1, {122, 149, 168}}, {r - 1, h - 2, {37, 87, 131}}}},
      {"hover", [](Form& f) { f.Hover(); },
       {{4, 1, {255, 240, 207}}, {4, 2, {253, 216, 137}}, {1, 2, {254, 223, 154}}, {2, 3, {252, 210, 121}},
        {4, h - 2, {229, 151, 0}}, {0, 12, frame}}},
      {"focus", [](Form& f) { f.Focus(); },
       {{4, 1, {206, 231, 251}}, {4, 2, {188, 212, 246}}, {1, 3, {186, 211, 246}}, {r - 1, 3, {186, 211, 246}},
        {4, h - 2, {97, 125, 229}}, {2, h - 2, {77, 125, 193}}, {0, 12, frame}}},
      {"hover beats focus",
       [](Form& f) {
         // Focus comes first and hover second, and rows 1 and h - 2 must still show the hover
         // colours.
         f.Focus();
         f.Hover();
       },
       {{4, 1, {255, 240, 207}}, {4, h - 2, {229, 151, 0}}}},
      {"pressed", [](Form& f) { QTest::mousePress(&f.btn(), Qt::LeftButton, {}, QPoint(60, 12)); },
       {{4, 1, {209, 204, 192}}, {4, 2, {220, 216, 207}}, {4, 3, {226, 225, 218}}, {4, 8, {225, 224, 217}},
        {4, h - 3, {234, 233, 227}}, {4, h - 2, {242, 241, 238}}, {0, 12, frame}}},
      {"disabled", [](Form& f) { f.btn().setEnabled(false); },
       {{4, 4, {245, 244, 234}}, {0, 12, {201, 199, 186}}, {1, 1, {216, 213, 199}}, {2, 1, {234, 233, 222}},
        {r - 1, h - 1, {216, 213, 199}}}},
  };
  // Each case builds a new form, so hover, focus or a held button from one case cannot change the
  // next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Form form;
    c.setup(form);
    // The grab is taken from the window so that the cut corners show what lies behind the button.
    const QImage look = form.Seen();
    // A wrong size stops this case before any pixel outside the image is read.
    ASSERT_EQ(look.size(), QSize(120, 25));
    for (const auto& [x, y, rgb] : c.pixels) EXPECT_EQ(At(look, x, y), rgb) << "at " << x << "," << y;
    // The button is cut at its four corners, so the window shows through there.
    const Rgb background = At(form.window.grab().toImage(), 5, 5);
    // The four corners are (0, 0), (119, 0), (0, 24) and (119, 24).
    for (const QPoint corner : {QPoint(0, 0), QPoint(r, 0), QPoint(0, h - 1), QPoint(r, h - 1)})
      EXPECT_EQ(At(look, corner.x(), corner.y()), background) << corner.x() << "," << corner.y();
  }
}

// The caption's ink colour: font smoothing off so that glyph pixels carry the pen colour exactly.
bool HasInk(const QImage& image, const QColor& color) {
  // Scans every pixel and stops at the first exact RGB match. QColor::rgb() is always opaque, so
  // alpha never counts. An empty image gives false.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y).rgb() == color.rgb()) return true;
  return false;
}

// Font smoothing is turned off so that glyph pixels carry the pen colour exactly and HasInk can
// find them.
TEST(XPButtonLook, CaptionColourFollowsHoverAndEnabled) {
  Form form;
  QFont font = form.btn().font();
  font.setStyleStrategy(QFont::NoAntialias);
  form.btn().setFont(font);
  form.btn().setForeColor(QColor(0, 0, 200));
  form.btn().setForeHover(QColor(200, 0, 0));
  EXPECT_TRUE(HasInk(form.Look(), QColor(0, 0, 200)));
  form.Hover();
  EXPECT_TRUE(HasInk(form.Look(), QColor(200, 0, 0)));
  // The hover colour replaces the normal ink everywhere, so no glyph pixel keeps the old colour.
  EXPECT_FALSE(HasInk(form.Look(), QColor(0, 0, 200)));
  form.btn().setEnabled(false);
  // The disabled ink is a fixed colour, unlike the two colours set above.
  EXPECT_TRUE(HasInk(form.Look(), QColor(161, 161, 146)));
}

// First and last rows that hold ink of the given colour.
std::pair<int, int> InkRows(const QImage& image, const QColor& color) {
  // -1 means that no row held the colour; callers check first before using the pair.
  int first = -1, last = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y).rgb() == color.rgb()) {
        if (first < 0) first = y;
        last = y;
      }
  return {first, last};
}

TEST(XPButtonLook, LongCaptionWrapsAndIsCentredAsABlock) {
  const QColor ink(200, 0, 0);
  QFont font;
  font.setStyleStrategy(QFont::NoAntialias);
  auto rowsAtHeight = [&](int height) {
    XPButton button("Wrapped caption");
    button.setFont(font);
    button.setForeColor(ink);
    // Two thirds of the caption's one-line width forces it onto two lines.
    button.resize(QFontMetrics(font).horizontalAdvance("Wrapped caption") * 2 / 3, height);
    return InkRows(button.grab().toImage(), ink);
  };
  // The same caption at heights 50 and 70: a block centred as a whole moves down by half the
  // 20-pixel difference, 10, at both its top and its bottom.
  const auto [top, bottom] = rowsAtHeight(50);
  const auto [tallTop, tallBottom] = rowsAtHeight(70);
  // If no ink was found, the row arithmetic below means nothing, so the test stops.
  ASSERT_GE(top, 0);
  // An ink span taller than one line's height shows that the caption wrapped.
  EXPECT_GT(bottom - top, QFontMetrics(font).height()) << "two lines";
  EXPECT_EQ(tallTop - top, 10);
  EXPECT_EQ(tallBottom - bottom, 10);
}

TEST(XPButtonLook, LeavingAFocusedButtonBringsBackTheFocusEdge) {
  Form form;
  QSignalSpy over(&form.btn(), &XPButton::MouseOver), out(&form.btn(), &XPButton::MouseOut);
  form.Focus();
  form.Hover();
  // While the pointer is over the button, the hover face shows even though the button has focus.
  EXPECT_EQ(At(form.Look(), 4, 1), Rgb(255, 240, 207));
  form.Away();
  // Leaving brings back the focus face, not the normal one, and each crossing is reported once.
  EXPECT_EQ(At(form.Look(), 4, 1), Rgb(206, 231, 251));
  EXPECT_EQ(over.count(), 1);
  EXPECT_EQ(out.count(), 1);
}

TEST(XPButtonKeys, EnterOrSpaceClickOnTheReleaseOfTheSameKey) {
  const struct {
    const char* name;
    Qt::Key down, up;
    int clicks;
  } cases[] = {
      {"Enter", Qt::Key_Return, Qt::Key_Return, 1},
      {"keypad Enter", Qt::Key_Enter, Qt::Key_Enter, 1},
      {"Space", Qt::Key_Space, Qt::Key_Space, 1},
      {"Enter down, Space up", Qt::Key_Return, Qt::Key_Space, 0},
      {"Space down, Enter up", Qt::Key_Space, Qt::Key_Return, 0},
      {"a letter", Qt::Key_A, Qt::Key_A, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Form form;
    form.Focus();
    QTest::keyPress(&form.btn(), c.down);
    // Only the release may click, and only when it matches the key that went down.
    EXPECT_EQ(form.Clicks(), 0) << "no click before the release";
    QTest::keyRelease(&form.btn(), c.up);
    EXPECT_EQ(form.Clicks(), c.clicks);
  }
}

// The Enter that dismisses a message box opened by the click is pressed in the box and released
// over the button again; that release must not click once more.
TEST(XPButtonKeys, AReleaseWithoutItsOwnPressNeverClicks) {
  Form form;
  form.Focus();
  // keyClick is a press followed by a release, which gives one click.
  QTest::keyClick(&form.btn(), Qt::Key_Return);
  ASSERT_EQ(form.Clicks(), 1);
  // A second release with no press of its own is ignored.
  QTest::keyRelease(&form.btn(), Qt::Key_Return);
  EXPECT_EQ(form.Clicks(), 1);

  QTest::keyPress(&form.btn(), Qt::Key_Return);
  // Losing the focus between the press and the release drops the press, so the later release does
  // not click.
  form.b[0]->setFocus();  // the focus goes to a box and comes back
  form.Focus();
  QTest::keyRelease(&form.btn(), Qt::Key_Return);
  EXPECT_EQ(form.Clicks(), 1);
}

TEST(XPButtonKeys, EnterHeldDownShowsThePressedLook) {
  Form form;
  form.Focus();
  QTest::keyPress(&form.btn(), Qt::Key_Return);
  // The held key gives the same face as a held mouse button, the value used in the pressed case
  // above.
  EXPECT_EQ(At(form.Look(), 4, 3), Rgb(226, 225, 218));
  QTest::keyRelease(&form.btn(), Qt::Key_Return);
  // After the release the button is back to its focus face.
  EXPECT_EQ(At(form.Look(), 4, 1), Rgb(206, 231, 251));
}

TEST(XPButtonKeys, ArrowsMoveTheFocusAndStillReportTheKey) {
  const struct {
    Qt::Key key;
    int to;
  } cases[] = {{Qt::Key_Right, 2}, {Qt::Key_Left, 2}, {Qt::Key_Up, 0}, {Qt::Key_Down, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    Form form;
    form.Focus();
    QSignalSpy keyDown(&form.btn(), &XPButton::KeyDown);
    QTest::keyClick(&form.btn(), c.key);
    // From b[1], Right and Left both land on b[2], and Up and Down on b[0], as the table gives.
    EXPECT_TRUE(form.b[c.to]->hasFocus());
    ASSERT_EQ(keyDown.count(), 1);
    // The key still reaches KeyDown once, carrying its Qt::Key code.
    EXPECT_EQ(keyDown.at(0).at(0).toInt(), int(c.key));
  }
}

TEST(XPButtonKeys, AltWithTheAccessKeyClicksWithoutTheFocus) {
  Form form;
  form.btn().setCaption("&Save");
  form.b[0]->setFocus();
  // Alt with a letter that is not the access key does nothing.
  QTest::keyClick(&form.window, Qt::Key_X, Qt::AltModifier);
  EXPECT_EQ(form.Clicks(), 0);
  // Alt+S clicks b[1] even though b[0] holds the focus, and b[0] is not clicked.
  QTest::keyClick(&form.window, Qt::Key_S, Qt::AltModifier);
  EXPECT_EQ(form.Clicks(), 1);
  EXPECT_EQ(form.Clicks(0), 0);
  // A new caption moves the key.
  form.btn().setCaption("Sa&ve");
  // After the new caption, S no longer clicks; only the V press raises the count from 1 to 2.
  QTest::keyClick(&form.window, Qt::Key_S, Qt::AltModifier);
  QTest::keyClick(&form.window, Qt::Key_V, Qt::AltModifier);
  EXPECT_EQ(form.Clicks(), 2);
}

TEST(XPButtonMouse, OnlyALeftClickOnTheButtonClicks) {
  Form form;
  QSignalSpy down(&form.btn(), &XPButton::MouseDown), up(&form.btn(), &XPButton::MouseUp);
  const QPoint inside(60, 12);

  // A right press is reported by MouseDown and MouseUp but gives neither the pressed face nor a
  // click.
  QTest::mousePress(&form.btn(), Qt::RightButton, {}, inside);
  EXPECT_EQ(At(form.Look(), 4, 3), Rgb(255, 255, 253)) << "no pressed look";
  QTest::mouseRelease(&form.btn(), Qt::RightButton, {}, inside);
  EXPECT_EQ(form.Clicks(), 0);
  EXPECT_EQ(down.count(), 1);
  EXPECT_EQ(up.count(), 1);

  QTest::mouseClick(&form.btn(), Qt::LeftButton, {}, inside);
  EXPECT_EQ(form.Clicks(), 1);

  // Pressed here but released elsewhere is no click.
  QTest::mousePress(&form.btn(), Qt::LeftButton, {}, inside);
  // (60, 100) is below the 25-pixel-high button.
  QTest::mouseRelease(&form.btn(), Qt::LeftButton, {}, QPoint(60, 100));
  EXPECT_EQ(form.Clicks(), 1);
}

TEST(XPButtonMouse, DoubleClickClicksOnce) {
  Form form;
  const QPoint inside(60, 12);
  QTest::mouseClick(&form.btn(), Qt::LeftButton, {}, inside);
  QTest::mousePress(&form.btn(), Qt::LeftButton, {}, inside);
  // The second press is followed by a DblClick event, as a real double click would be, and the two
  // clicks together give a single Click.
  QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(inside), form.btn().mapToGlobal(QPointF(inside)),
                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form.btn(), &dbl);
  QTest::mouseRelease(&form.btn(), Qt::LeftButton, {}, inside);
  EXPECT_EQ(form.Clicks(), 1);
}

TEST(XPButtonMouse, DraggingOffAndBackFollowsThePointer) {
  Form form;
  const QPoint inside(60, 12), outside(60, 100);
  QSignalSpy out(&form.btn(), &XPButton::MouseOut);
  form.Hover();
  QTest::mousePress(&form.btn(), Qt::LeftButton, {}, inside);
  QTest::mouseMove(&form.btn(), outside);
  // Pressed but off the button, it shows the normal face and reports one MouseOut.
  EXPECT_EQ(At(form.Look(), 4, 3), Rgb(255, 255, 253)) << "normal look while off";
  EXPECT_EQ(out.count(), 1);
  QTest::mouseMove(&form.btn(), inside);
  // Coming back while still held brings back the pressed face.
  EXPECT_EQ(At(form.Look(), 4, 3), Rgb(226, 225, 218)) << "pressed look when back";
  QTest::mouseMove(&form.btn(), outside);
  EXPECT_EQ(At(form.Look(), 4, 3), Rgb(255, 255, 253));
  QTest::mouseMove(&form.btn(), inside);
  // The release counts because the pointer is over the button again.
  QTest::mouseRelease(&form.btn(), Qt::LeftButton, {}, inside);
  EXPECT_EQ(form.Clicks(), 1);
  // After the release the hover works again.
  QTest::mouseMove(&form.btn(), QPoint(61, 13));
  EXPECT_EQ(At(form.Look(), 4, 1), Rgb(255, 240, 207));
}

// A window disabled behind a dialog: its buttons keep their enabled face, but the pointer over one
// shows no hover, and a hover shown when the window is disabled ends.
TEST(XPButtonDisabled, ADisabledWindowShowsNoHover) {
  // The bottom row of the face: its own shade, or the orange of the hover edge.
  const Rgb face{214, 208, 197}, hover{229, 151, 0};
  // Row h - 2 of a 25-pixel button.
  const int bottom = 23;
  Form form;
  QSignalSpy over(&form.btn(), &XPButton::MouseOver);
  // The window is disabled before the pointer arrives.
  form.window.setEnabled(false);
  form.Hover();
  // A second, different point makes sure a move event reaches the button while the window is
  // disabled.
  QTest::mouseMove(&form.btn(), QPoint(61, 13));
  EXPECT_EQ(At(form.Look(), 4, bottom), face);
  EXPECT_EQ(At(form.Look(), 4, 3), Rgb(255, 255, 253)) << "the enabled face stays";
  EXPECT_EQ(over.count(), 0);

  form.window.setEnabled(true);
  // Once the window is enabled again, a fresh move brings the hover edge back.
  QTest::mouseMove(&form.btn(), QPoint(62, 13));
  EXPECT_EQ(At(form.Look(), 4, bottom), hover);
  // The spy is made here, so it counts only the MouseOut caused by disabling the window.
  QSignalSpy out(&form.btn(), &XPButton::MouseOut);
  // Disabling the window under a hovered button ends the hover at once.
  form.window.setEnabled(false);
  EXPECT_EQ(At(form.Look(), 4, bottom), face);
  EXPECT_EQ(out.count(), 1);
}

TEST(XPButtonDisabled, NeverClicksNorReportsTheMouse) {
  Form form;
  form.btn().setCaption("&Go");
  form.btn().setEnabled(false);
  QSignalSpy down(&form.btn(), &XPButton::MouseDown);
  // Mouse, Enter, Space and the access key are each tried on the disabled button.
  QTest::mouseClick(&form.btn(), Qt::LeftButton, {}, QPoint(60, 12));
  form.btn().setFocus();
  QTest::keyClick(&form.btn(), Qt::Key_Return);
  QTest::keyClick(&form.btn(), Qt::Key_Space);
  QTest::keyClick(&form.window, Qt::Key_G, Qt::AltModifier);
  EXPECT_EQ(form.Clicks(), 0);
  EXPECT_EQ(down.count(), 0);
  // The disabled face, the same value the disabled look case checks.
  EXPECT_EQ(At(form.Look(), 4, 4), Rgb(245, 244, 234));
  form.btn().setEnabled(true);
  // Once enabled again, the access key from the caption set earlier works.
  QTest::keyClick(&form.window, Qt::Key_G, Qt::AltModifier);
  EXPECT_EQ(form.Clicks(), 1);
}

}  // namespace
