// SPDX-License-Identifier: MIT
#pragma once

// A window for the handler tests: it keeps its geometry as given, in twips, and records every read
// and every operation in order, so a test can compare what a handler did to it.

#include "WindowOperations.h"

#include <string>
#include <vector>

namespace vornak::fake {

class FakeWindow : public ui::WindowOperations {
public:
    double left = 0, top = 0, width = 3600, height = 7305;
    // Where the view keeps whole pixels: every size set is rounded to a multiple of this many
    // twips, as a toolkit would; 0 keeps the figures exactly.
    double grain = 0;
    bool visible = false;
    bool minimised = false;
    // "left", "top", "width", "height" for reads; "SetTop 1234.5", "Move 1 2 3 4", "Show", ...
    mutable std::vector<std::string> calls;

    double Left() const override { return Read("left", left); }
    double Top() const override { return Read("top", top); }
    double Width() const override { return Read("width", width); }
    double Height() const override { return Read("height", height); }
    void SetLeft(double value) override { left = Record("SetLeft", value); }
    void SetTop(double value) override { top = Record("SetTop", value); }
    void SetWidth(double value) override { width = Grained(Record("SetWidth", value)); }
    void SetHeight(double value) override { height = Grained(Record("SetHeight", value)); }
    void Move(double l, double t, double w, double h) override {
        calls.push_back("Move " + Text(l) + " " + Text(t) + " " + Text(w) + " " + Text(h));
        left = l, top = t, width = Grained(w), height = Grained(h);
    }
    void Minimise() override {
        calls.emplace_back("Minimise");
        minimised = true;
    }
    void Show() override {
        calls.emplace_back("Show");
        visible = true;
        minimised = false;
    }
    void Hide() override {
        calls.emplace_back("Hide");
        visible = false;
    }

    static std::string Text(double value) {
        std::string text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
        return text;
    }

private:
    double Read(const char* what, double value) const {
        calls.emplace_back(what);
        return value;
    }
    double Record(const char* what, double value) {
        calls.push_back(std::string(what) + " " + Text(value));
        return value;
    }
    double Grained(double value) const {
        if (grain <= 0)
            return value;
        const long steps = static_cast<long>(value / grain + 0.5);
        return static_cast<double>(steps) * grain;
    }
};

} // namespace vornak::fake
