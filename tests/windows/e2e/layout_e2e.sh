#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The controls of both windows as the program builds them, read inside it: their order front to
# back, places, pictures and fonts at 96 DPI, and at 120 and 144 DPI (Wine's LogPixels) the same
# layout scaled as a whole, the pictures with it, so that no control overlaps another, or the
# window's edge, differently than at 96 DPI and no label wraps differently; and the menu's icons
# at the sizes each DPI asks for.
source "$(dirname "$0")/lib.sh"

game='C:\Layout game'
install_game "$game"
install_program "$game"
alone='C:\Layout alone'
install_program "$alone"
rm -rf "$(unix_path 'C:\quake2')"

trap 'restore_dpi; e2e_lib_cleanup' EXIT

title_text='Click on a Button below to launch the demo:'
url_text='https://vornak-menu.example.org'
prompt_text="Cannot Find the Quake2 Executable. Please enter the path below (eg 'c:\games\quake2') :"

# What each DPI must give, worked out by hand from the twips: the held menu size, picture 3's
# place and size (840, 1680 twips; 130 x 43 pixels at 96 DPI), the two label fonts' heights
# (8.25 pt and 9.75 pt) and the dialog's client size (5550 x 1380 twips).
declare -A menu_size=([96]="239 485" [120]="299 607" [144]="359 728")
declare -A picture3=([96]="56 112 130 43" [120]="70 140 163 54" [144]="84 168 195 65")
declare -A tahoma=([96]=-11 [120]=-14 [144]=-17)
declare -A arial=([96]=-13 [120]=-16 [144]=-20)
declare -A dialog_size=([96]="370 92" [120]="463 115" [144]="555 138")
# The menu's class icons at the sizes the DPI asks for (SM_CXICON, SM_CXSMICON).
declare -A icons=([96]="classbig=32x32 classsmall=16x16" [120]="classbig=40x40 classsmall=20x20"
    [144]="classbig=48x48 classsmall=24x24")

menu_order_at_96=""
menu_overlaps_at_96=""
menu_wrapping_at_96=""
dialog_overlaps_at_96=""
dialog_wrapping_at_96=""
for dpi in 96 120 144; do
    step "the menu at $dpi DPI"
    set_dpi "$dpi"
    forget_setting
    start_program "$game"
    menu="$(window_of_class "$menu_class")"
    read -r w h <<<"${menu_size[$dpi]}"
    menu="$(window_when "$menu_class" w "$w" h "$h")"
    [ "$(field w "$menu") $(field h "$menu")" = "$w $h" ] ||
        fail "at $dpi DPI the menu is $(field w "$menu")x$(field h "$menu"), not ${w}x$h"
    inside="$(inspect inside "$(field hwnd "$menu")")" || fail "cannot look inside the menu"
    grep -q "^process .* dpi=$dpi " <<<"$inside" || fail "the program does not run at $dpi DPI: $(grep '^process' <<<"$inside")"
    [ "$(place_of "$inside" Q2DM3)" = "${picture3[$dpi]}" ] ||
        fail "at $dpi DPI picture 3 is at $(place_of "$inside" Q2DM3), not ${picture3[$dpi]}"
    [ "$(font_of "$inside" "$title_text")" = "Tahoma ${tahoma[$dpi]} 400 0 0 0 0" ] ||
        fail "at $dpi DPI the title's font: $(font_of "$inside" "$title_text")"
    [ "$(font_of "$inside" "$url_text")" = "Arial ${arial[$dpi]} 700 1 0 0 0" ] ||
        fail "at $dpi DPI the link's font: $(font_of "$inside" "$url_text")"
    grep -q "^icon .*${icons[$dpi]}" <<<"$inside" ||
        fail "at $dpi DPI the icons: $(grep '^icon' <<<"$inside")"
    order="$(grep '^child ' <<<"$inside" | while read -r child; do field text "$child"; done)"
    if [ "$dpi" = 96 ]; then
        screenshot "menu-96dpi"
        over="$(overlaps "$inside" "$(field cw "$menu")" "$(field ch "$menu")")"
        wraps="$(wrapping "$inside")"
        # Front to back, as the window's table lists them.
        expected_order="Close
Minimise
Exit
$url_text
$title_text
MATCH1
Q2DM8
Q2DM7
Q2DM6
Q2DM5
Q2DM4
Q2DM3
Q2DM2
Q2DM1"
        [ "$order" = "$expected_order" ] || fail "the menu's controls front to back: $order"
        # Every picture at its own size.
        for name in Q2DM1 Q2DM5 MATCH1 Exit; do
            read -r _ _ pw ph <<<"$(place_of "$inside" "$name")"
            [ "${pw}x$ph" = 130x43 ] || fail "picture $name is ${pw}x$ph"
        done
        [ "$(place_of "$inside" Close)" = "224 0 15 15" ] || fail "the close picture: $(place_of "$inside" Close)"
        [ "$(place_of "$inside" Minimise)" = "208 0 17 15" ] || fail "the minimise picture: $(place_of "$inside" Minimise)"
        # The strips the table makes: each picture over the next, the title over picture 1, the
        # shared column of close and minimise, and the two labels past the window's edges.
        for pair in "Close|Minimise" "MATCH1|Q2DM8" "Q2DM5|Q2DM4" "Q2DM6|Q2DM5" "Q2DM2|Q2DM1" \
            "$title_text|Q2DM1"; do
            front="${pair%|*}" behind="${pair#*|}"
            grep -qx "$(id_of "$inside" "$front") $(id_of "$inside" "$behind")" <<<"$over" ||
                fail "$front does not overlap $behind at 96 DPI: $over"
        done
        for label in "$title_text" "$url_text"; do
            grep -qx "$(id_of "$inside" "$label") edge" <<<"$over" ||
                fail "'$label' does not reach past the window's edge at 96 DPI: $over"
        done
        menu_order_at_96="$order" menu_overlaps_at_96="$over" menu_wrapping_at_96="$wraps"
    else
        screenshot "menu-${dpi}dpi"
        [ "$order" = "$menu_order_at_96" ] || fail "at $dpi DPI the menu's controls come in another order: $order"
        expect_as_at_96 "at $dpi DPI the menu's controls and texts" "$inside" "$menu" \
            "$menu_overlaps_at_96" "$menu_wrapping_at_96"
    fi
    stop_program

    step "the dialog at $dpi DPI"
    forget_setting
    start_program "$alone"
    dialog="$(window_of_class "$dialog_class")"
    [ "$(field cw "$dialog") $(field ch "$dialog")" = "${dialog_size[$dpi]}" ] ||
        fail "at $dpi DPI the dialog's client area is $(field cw "$dialog")x$(field ch "$dialog")"
    inside="$(inspect inside "$(field hwnd "$dialog")")" || fail "cannot look inside the dialog"
    for text in '&OK' Cancel "$prompt_text"; do
        [ "$(font_of "$inside" "$text")" = "Tahoma ${tahoma[$dpi]} 400 0 0 0 0" ] ||
            fail "at $dpi DPI the font of '$text': $(font_of "$inside" "$text")"
    done
    if [ "$dpi" = 96 ]; then
        screenshot "findexe-96dpi"
        # The tab order: OK, Cancel, the entry, the prompt.
        classes="$(grep '^child ' <<<"$inside" | while read -r child; do field class "$child"; done | tr '\n' ' ')"
        [ "$classes" = "Button Button Edit Static " ] || fail "the dialog's controls in tab order: $classes"
        [ "$(place_of "$inside" '&OK')" = "288 8 81 25" ] || fail "OK is at $(place_of "$inside" '&OK')"
        [ "$(place_of "$inside" Cancel)" = "288 37 81 25" ] || fail "Cancel is at $(place_of "$inside" Cancel)"
        entry="$(grep '^child .*class=Edit ' <<<"$inside")"
        [ "$(field x "$entry") $(field y "$entry") $(field w "$entry") $(field h "$entry")" = "0 72 369 19" ] ||
            fail "the entry is at $entry"
        # No length limit: the system's largest.
        (($(field limit "$entry") >= 30000)) || fail "the entry is limited to $(field limit "$entry") characters"
        dialog_overlaps_at_96="$(overlaps "$inside" "$(field cw "$dialog")" "$(field ch "$dialog")")"
        dialog_wrapping_at_96="$(wrapping "$inside")"
    else
        screenshot "findexe-${dpi}dpi"
        expect_as_at_96 "at $dpi DPI the dialog's controls and texts" "$inside" "$dialog" \
            "$dialog_overlaps_at_96" "$dialog_wrapping_at_96"
    fi
    stop_program
done
echo "PASS"
