/*
 * Adapts Qt widgets to the layout engine's control interface, converting twips to pixels and back.
 * WidgetControl reads a live widget's geometry through a guarded pointer and routes each Move
 * overload into one virtual place step, which DockedToolbarControl replaces with a redock.
 * NamedOnlyControl stands for controls with no geometry, and every operation on it except its name
 * throws a layout Failure. QtLayoutForm reports the client area's size in twips.
 */
#include "QtLayoutForm.h"

#include <cmath>
#include <limits>

#include "layout/LayoutFailure.h"
#include "platform/qt/Twips.h"

namespace tavelin::platform {
namespace {

// Rounds to the nearest pixel under the current rounding mode rather than truncating. Infinite or
// NaN input, and any result beyond half of int's range, throws; that bound leaves room for a left
// plus a width to stay within int.
int toPixels(double twips) {
  const double pixels = std::nearbyint(twips / kTwipsPerPixel);
  if (!std::isfinite(pixels) || std::abs(pixels) > std::numeric_limits<int>::max() / 2)
    throw layout::Failure("a coordinate beyond the screen's range");
  return int(pixels);
}

}  // namespace

// ---- WidgetControl ----

QWidget& WidgetControl::widget() const {
  // QPointer clears itself when the widget is destroyed, so using a control after its widget is
  // gone throws here instead of touching freed memory.
  if (!widget_) throw layout::Failure("the control " + name_ + " no longer exists");
  return *widget_;
}

std::int32_t WidgetControl::Index() const {
  throw layout::Failure(name_ + " is not part of a control array");
}

// Each reading converts the widget's pixel geometry, which Qt keeps relative to the parent widget,
// back into twips.
double WidgetControl::Left() const { return widget().x() * kTwipsPerPixel; }
double WidgetControl::Top() const { return widget().y() * kTwipsPerPixel; }
double WidgetControl::Width() const { return widget().width() * kTwipsPerPixel; }
double WidgetControl::Height() const { return widget().height() * kTwipsPerPixel; }
double WidgetControl::X1() const { throw layout::Failure(name_ + " is not a line"); }
double WidgetControl::Y1() const { throw layout::Failure(name_ + " is not a line"); }
double WidgetControl::X2() const { throw layout::Failure(name_ + " is not a line"); }
double WidgetControl::Y2() const { throw layout::Failure(name_ + " is not a line"); }
void WidgetControl::SetX1(double) { throw layout::Failure(name_ + " is not a line"); }
void WidgetControl::SetY1(double) { throw layout::Failure(name_ + " is not a line"); }
void WidgetControl::SetX2(double) { throw layout::Failure(name_ + " is not a line"); }
void WidgetControl::SetY2(double) { throw layout::Failure(name_ + " is not a line"); }

// Only the position changes; the current pixel size is kept as it is, not converted to twips and
// back.
void WidgetControl::Move(double left, double top) {
  const QRect now = widget().geometry();
  place(QRect(toPixels(left), toPixels(top), now.width(), now.height()));
}

void WidgetControl::Move(double left, double top, double width) {
  // A negative width is clamped to zero, and the height stays the widget's current one.
  place(QRect(toPixels(left), toPixels(top), std::max(0, toPixels(width)), widget().height()));
}

void WidgetControl::Move(double left, double top, double width, double height) {
  place(QRect(toPixels(left), toPixels(top), std::max(0, toPixels(width)),
              std::max(0, toPixels(height))));
}

// Every Move overload ends here, so a subclass can override this one step to decide where the
// widget really goes.
void WidgetControl::place(const QRect& pixels) { widget().setGeometry(pixels); }

void WidgetControl::SetIntegralHeight(bool) {
  throw layout::Failure(name_ + " has no IntegralHeight");
}

// ---- NamedOnlyControl ----

void NamedOnlyControl::fail(const char* what) const {
  // Declared noreturn, which lets the value-returning methods below end with no return statement.
  throw layout::Failure(name_ + " has no " + what);
}

std::int32_t NamedOnlyControl::Index() const { fail("Index"); }
double NamedOnlyControl::Left() const { fail("Left"); }
double NamedOnlyControl::Top() const { fail("Top"); }
double NamedOnlyControl::Width() const { fail("Width"); }
double NamedOnlyControl::Height() const { fail("Height"); }
double NamedOnlyControl::X1() const { fail("X1"); }
double NamedOnlyControl::Y1() const { fail("Y1"); }
double NamedOnlyControl::X2() const { fail("X2"); }
double NamedOnlyControl::Y2() const { fail("Y2"); }
void NamedOnlyControl::SetX1(double) { fail("X1"); }
void NamedOnlyControl::SetY1(double) { fail("Y1"); }
void NamedOnlyControl::SetX2(double) { fail("X2"); }
void NamedOnlyControl::SetY2(double) { fail("Y2"); }
void NamedOnlyControl::Move(double, double) { fail("place on the window"); }
void NamedOnlyControl::Move(double, double, double) { fail("place on the window"); }
void NamedOnlyControl::Move(double, double, double, double) { fail("place on the window"); }
void NamedOnlyControl::SetIntegralHeight(bool) { fail("IntegralHeight"); }

// ---- QtLayoutForm ----

double QtLayoutForm::ScaleWidth() const { return client_.width() * kTwipsPerPixel; }
double QtLayoutForm::ScaleHeight() const { return client_.height() * kTwipsPerPixel; }

}  // namespace tavelin::platform
