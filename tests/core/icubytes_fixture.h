// Text in a legacy code page, written by ICU's own converter so that a test
// does not rest on the program's reading tables it checks; for an encoding
// this ICU has no converter for (ISO-8859-16 in some builds), by the C
// library's iconv instead.
#pragma once

#include <iconv.h>
#include <unicode/ucnv.h>

#include <string>

#include <gtest/gtest.h>

namespace m8 {

// True when ICU has a converter for the encoding it knows by `name`.
inline bool IcuHasConverter(const char* name) {
  UErrorCode err = U_ZERO_ERROR;
  UConverter* cnv = ucnv_open(name, &err);
  if (cnv) ucnv_close(cnv);
  return U_SUCCESS(err) && cnv;
}

// Bytes from one encoding to another by iconv; "" where a character has no
// place in the target or a byte none in the source (iconv stops there).
inline std::string IconvConvert(const std::string& bytes, const char* to, const char* from, bool* ok = nullptr) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    ADD_FAILURE() << "iconv has no " << from << " to " << to;
    return "";
  }
  std::string in = bytes, out(bytes.size() * 4 + 16, '\0');
  char* ip = in.data();
  char* op = out.data();
  size_t il = in.size(), ol = out.size();
  const bool done = iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1);
  iconv_close(cd);
  if (ok) *ok = done;
  out.resize(done ? out.size() - ol : 0);
  return out;
}

// The UTF-8 `text` in the bytes of the encoding ICU knows by `name`.
inline std::string IcuBytes(const std::string& text, const char* name) {
  if (!IcuHasConverter(name)) return IconvConvert(text, name, "UTF-8");
  std::string out(text.size() * 4 + 16, '\0');
  UErrorCode err = U_ZERO_ERROR;
  const int32_t n = ucnv_convert(name, "UTF-8", out.data(), static_cast<int32_t>(out.size()), text.data(),
                                 static_cast<int32_t>(text.size()), &err);
  EXPECT_TRUE(U_SUCCESS(err)) << name << ": " << u_errorName(err);
  out.resize(U_SUCCESS(err) ? static_cast<size_t>(n) : 0);
  return out;
}

// Bytes of the encoding ICU knows by `name` as UTF-8: whether a text
// survives the way there and back, all its characters in the encoding.
inline std::string IcuText(const std::string& bytes, const char* name) {
  if (!IcuHasConverter(name)) return IconvConvert(bytes, "UTF-8", name);
  std::string out(bytes.size() * 4 + 16, '\0');
  UErrorCode err = U_ZERO_ERROR;
  const int32_t n = ucnv_convert("UTF-8", name, out.data(), static_cast<int32_t>(out.size()), bytes.data(),
                                 static_cast<int32_t>(bytes.size()), &err);
  out.resize(U_SUCCESS(err) ? static_cast<size_t>(n) : 0);
  return out;
}

// The UTF-8 `text` in the encoding, or "" when one of its characters has no
// byte there: ICU's converter set to stop at a character it must put in
// place of another (or iconv, which stops so).
inline std::string ExactBytes(const std::string& text, const char* name) {
  if (!IcuHasConverter(name)) return IconvConvert(text, name, "UTF-8");
  UErrorCode err = U_ZERO_ERROR;
  UConverter* utf8 = ucnv_open("UTF-8", &err);
  UConverter* target = ucnv_open(name, &err);
  if (U_SUCCESS(err)) {
    ucnv_setFromUCallBack(target, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    ucnv_setToUCallBack(utf8, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
  }
  std::string out(text.size() * 4 + 16, '\0');
  char* op = out.data();
  const char* ip = text.data();
  if (U_SUCCESS(err))
    ucnv_convertEx(target, utf8, &op, out.data() + out.size(), &ip, text.data() + text.size(), nullptr, nullptr,
                   nullptr, nullptr, true, true, &err);
  if (utf8) ucnv_close(utf8);
  if (target) ucnv_close(target);
  out.resize(U_SUCCESS(err) ? static_cast<size_t>(op - out.data()) : 0);
  return out;
}

}  // namespace m8
