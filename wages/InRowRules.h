#pragma once

namespace platform {
class DataSet;
}

namespace wages {

// The three in-row rules of the wage sheet, kept while the user types:
// f_gz100 or f_gz101 -> f_gz206 = f_gz100 x f_gz101;
// f_gz102 or f_gz103 -> f_gz207 = f_gz102 x f_gz103;
// f_gz200 -> f_gz116 = sum of f_gz200..219 - sum of f_gz300..319.
// Fixed-point with four decimals, products rounded half to even.
void AttachInRowRules(platform::DataSet &rows);

} // namespace wages
