/* SPDX-License-Identifier: GPL-3.0-or-later */
/* The plain C program bench_cli_startup measures norvik-cli against: it starts, prints a line and
   ends, linked with the C library alone. */
#include <stdio.h>

int main(void)
{
    puts("plain");
    return 0;
}
