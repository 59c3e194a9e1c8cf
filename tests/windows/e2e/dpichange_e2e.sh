#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A change of DPI as Windows makes it when a window moves to a monitor of another DPI, made in the
# real program by the inspector's hook, since Wine has one DPI for every monitor and never makes
# one itself: from 96 to 192 DPI and back, each window takes the rectangle suggested and is laid
# out again to the figures of the new DPI (its size, its controls' places, what overlaps what,
# how its texts wrap, the fonts and the icons), the menu's pictures drawn for it. Needs a screen
# that holds the menu at 192 DPI (run.sh with E2E_SCREEN=1600x1600).
source "$(dirname "$0")/lib.sh"

game='C:\Dpi game'
install_game "$game"
install_program "$game"
alone='C:\Dpi alone'
install_program "$alone"
rm -rf "$(unix_path 'C:\quake2')"
restore_dpi

title_text='Click on a Button below to launch the demo:'
url_text='https://vornak-menu.example.org'
prompt_text="Cannot Find the Quake2 Executable. Please enter the path below (eg 'c:\games\quake2') :"

# The figures of each DPI, worked out by hand from the twips: the menu's held size (3590 x 7280),
# picture 3's place and size (840, 1680; 130 x 43 pixels at 96 DPI), the labels' font heights
# (8.25 and 9.75 pt), the class's icons (SM_CXICON, SM_CXSMICON), the dialog's client area
# (5550 x 1380) and its OK button's place (4320, 120, 1215 x 375).
declare -A menu_size=([96]="239 485" [192]="479 971")
declare -A picture3=([96]="56 112 130 43" [192]="112 224 260 86")
declare -A tahoma=([96]=-11 [192]=-22)
declare -A arial=([96]=-13 [192]=-26)
declare -A icons=([96]="classbig=32x32 classsmall=16x16" [192]="classbig=64x64 classsmall=32x32")
declare -A dialog_size=([96]="370 92" [192]="740 184")
declare -A ok_place=([96]="288 8 81 25" [192]="576 16 162 50")
declare -A scale=([96]=1 [192]=2)

# Asks for the change and checks what the hook saw the window answer: its size at the new DPI.
change_dpi() { # HWND DPI X Y W H
    local answer
    answer="$(inspect dpi "$1" "$2" "$3" "$4")" || fail "the hook made no change of DPI"
    echo "$answer"
    [ "$answer" = "dpichanged dpi=$2 x=$3 y=$4 w=$5 h=$6 answered=1" ] ||
        fail "asked for its size at $2 DPI, the window answered: $answer"
}

step "the menu at 96 DPI"
start_program "$game"
window_of_class "$menu_class" >/dev/null
read -r w h <<<"${menu_size[96]}"
menu="$(window_when "$menu_class" w "$w" h "$h")"
hwnd="$(field hwnd "$menu")"
inside="$(inspect inside "$hwnd")" || fail "cannot look inside the menu"
overlaps_at_96="$(overlaps "$inside" "$(field cw "$menu")" "$(field ch "$menu")")"
wrapping_at_96="$(wrapping "$inside")"
grep -q "^icon .*${icons[96]}" <<<"$inside" ||
    fail "the icons at 96 DPI: $(grep '^icon' <<<"$inside")"

# To 192 DPI at 100, 50, and back to 96 at 200, 100.
for change in "192 100 50" "96 200 100"; do
    read -r dpi x y <<<"$change"
    step "the menu moved to a monitor of $dpi DPI"
    read -r w h <<<"${menu_size[$dpi]}"
    change_dpi "$hwnd" "$dpi" "$x" "$y" "$w" "$h"
    menu="$(window_when "$menu_class" x "$x" y "$y" w "$w" h "$h")"
    got="$(field x "$menu") $(field y "$menu") $(field w "$menu") $(field h "$menu")"
    [ "$got" = "$x $y $w $h" ] || fail "at $dpi DPI the menu is at $got, not $x $y $w $h"
    inside="$(inspect inside "$hwnd")" || fail "cannot look inside the menu"
    [ "$(place_of "$inside" Q2DM3)" = "${picture3[$dpi]}" ] ||
        fail "at $dpi DPI picture 3 is at $(place_of "$inside" Q2DM3), not ${picture3[$dpi]}"
    [ "$(font_of "$inside" "$title_text")" = "Tahoma ${tahoma[$dpi]} 400 0 0 0 0" ] ||
        fail "at $dpi DPI the title's font: $(font_of "$inside" "$title_text")"
    [ "$(font_of "$inside" "$url_text")" = "Arial ${arial[$dpi]} 700 1 0 0 0" ] ||
        fail "at $dpi DPI the link's font: $(font_of "$inside" "$url_text")"
    expect_as_at_96 "at $dpi DPI the menu's controls and texts" "$inside" "$menu" \
        "$overlaps_at_96" "$wrapping_at_96"
    grep -q "^icon .*${icons[$dpi]}" <<<"$inside" ||
        fail "the icons at $dpi DPI: $(grep '^icon' <<<"$inside")"
    pictures_match "${scale[$dpi]}" "$(field cx "$menu")" "$(field cy "$menu")" \
        "dpichange-menu-${dpi}dpi" || fail "at $dpi DPI the pictures are not the generator's"
done
stop_program

step "the dialog at 96 DPI"
forget_setting
start_program "$alone"
dialog="$(window_of_class "$dialog_class")"
hwnd="$(field hwnd "$dialog")"
inside="$(inspect inside "$hwnd")" || fail "cannot look inside the dialog"
overlaps_at_96="$(overlaps "$inside" "$(field cw "$dialog")" "$(field ch "$dialog")")"
wrapping_at_96="$(wrapping "$inside")"
for change in "192 100 50" "96 200 100"; do
    read -r dpi x y <<<"$change"
    step "the dialog moved to a monitor of $dpi DPI"
    answer="$(inspect dpi "$hwnd" "$dpi" "$x" "$y")" || fail "the hook made no change of DPI"
    echo "$answer"
    grep -q " answered=1$" <<<"$answer" || fail "the dialog did not give its size at $dpi DPI"
    read -r cw ch <<<"${dialog_size[$dpi]}"
    dialog="$(window_when "$dialog_class" x "$x" y "$y" cw "$cw" ch "$ch")"
    [ "$(field x "$dialog") $(field y "$dialog")" = "$x $y" ] ||
        fail "at $dpi DPI the dialog is at $(field x "$dialog"),$(field y "$dialog"), not $x,$y"
    [ "$(field cw "$dialog") $(field ch "$dialog")" = "$cw $ch" ] ||
        fail "at $dpi DPI the dialog's client area is $(field cw "$dialog")x$(field ch "$dialog")"
    inside="$(inspect inside "$hwnd")" || fail "cannot look inside the dialog"
    [ "$(place_of "$inside" '&OK')" = "${ok_place[$dpi]}" ] ||
        fail "at $dpi DPI OK is at $(place_of "$inside" '&OK'), not ${ok_place[$dpi]}"
    for text in '&OK' Cancel "$prompt_text"; do
        [ "$(font_of "$inside" "$text")" = "Tahoma ${tahoma[$dpi]} 400 0 0 0 0" ] ||
            fail "at $dpi DPI the font of '$text': $(font_of "$inside" "$text")"
    done
    expect_as_at_96 "at $dpi DPI the dialog's controls and texts" "$inside" "$dialog" \
        "$overlaps_at_96" "$wrapping_at_96"
    screenshot "dpichange-findexe-${dpi}dpi"
done
stop_program
echo "PASS"
