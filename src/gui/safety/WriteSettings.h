// SPDX-License-Identifier: GPL-3.0-or-later
// The two choices of a safe write, kept in the program's settings file ([PROGRAMMING]): read the
// radio back after writing it and compare every written byte, and read and keep the radio's
// memory before writing it. Both are on until the user turns them off in the Program menu.
#pragma once

bool VerifyAfterWriting();
void SetVerifyAfterWriting(bool on);
bool BackUpBeforeWriting();
void SetBackUpBeforeWriting(bool on);
