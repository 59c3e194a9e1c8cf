// SPDX-License-Identifier: MIT
#pragma once

namespace vornak::ui {

// What the handlers do to their own window, whatever draws it. Geometry is the outer corner on the
// screen and the outer size, in twips, read and set as floating values; the view rounds to whatever
// its toolkit keeps.
class WindowOperations {
public:
    virtual ~WindowOperations() = default;

    virtual double Left() const = 0;
    virtual double Top() const = 0;
    virtual double Width() const = 0;
    virtual double Height() const = 0;
    // Each keeps the other three as they are; a new size keeps the top-left corner.
    virtual void SetLeft(double left) = 0;
    virtual void SetTop(double top) = 0;
    virtual void SetWidth(double width) = 0;
    virtual void SetHeight(double height) = 0;
    // All four at once.
    virtual void Move(double left, double top, double width, double height) = 0;

    virtual void Minimise() = 0;
    // Displays the window and gives it the focus; returns at once. Loading it is the handlers'
    // business, before the first Show.
    virtual void Show() = 0;
    // It stays loaded.
    virtual void Hide() = 0;
};

} // namespace vornak::ui
