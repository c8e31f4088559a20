// The conversions of Windows: every byte of a single-byte code page reads as a character, the
// one that CP1251 leaves free (0x98) as U+0098, and each half of a surrogate pair is written as
// a "?" of its own.

#include "codepagetesttools.h"

INSTANTIATE_TEST_SUITE_P(System, CodePageLoss,
                         testing::Values(LossCase{"Cp1251FreeByte", "CP1251", u"", "", "\x98",
                                                  u"\x98"},
                                         LossCase{"Cp1251SurrogatePair", "CP1251", u"a😀b", "a??b",
                                                  "a\x98"
                                                  "b",
                                                  u"a\x98"
                                                  "b"}));
