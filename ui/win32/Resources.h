// SPDX-License-Identifier: MIT
#pragma once

// Resource identifiers of the program file, shared by its resource script and the windows. Plain
// numbers, so that the resource compiler reads this file as well as the C++ compiler.

#define VORNAK_IDI_ICON 1
#define VORNAK_IDB_CLOSE 101
#define VORNAK_IDB_MINIMISE 102
#define VORNAK_IDB_EXIT 103
/* imgJump index k is VORNAK_IDB_JUMP_BASE + k */
#define VORNAK_IDB_JUMP_BASE 110
#define VORNAK_IDB_JUMP1 111
#define VORNAK_IDB_JUMP2 112
#define VORNAK_IDB_JUMP3 113
#define VORNAK_IDB_JUMP4 114
#define VORNAK_IDB_JUMP5 115
#define VORNAK_IDB_JUMP6 116
#define VORNAK_IDB_JUMP7 117
#define VORNAK_IDB_JUMP8 118
#define VORNAK_IDB_JUMP9 119
