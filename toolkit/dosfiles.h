// DOS file and directory services through handles. A failure never prompts: it
// comes back as an error code (0 success, -1 short transfer, else a DOS error
// number). The host file layer gives device failures (a drive or medium that is
// gone, an input/output error) as error 21, drive not ready, so no device-error
// handler is needed around the calls.
// Names are taken up to their first NUL; an empty name, or one over 79 characters,
// gives error 3 without asking the system (a name is never cut).
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/dosfs.h"

namespace toolkit {

// The directory-search record in the DOS layout: attribute at 21, time at 22,
// date at 24, size at 26, NUL-terminated name at 30.
using FindAreaBytes = std::array<uint8_t, 43>;

struct FileServicesState {
  FindAreaBytes findArea{};
  platform::dos::Search search;  // the system's search state
};

// The handle is meaningful only when the error is 0.
int CreateFile(const std::string& name, int attribute, int& handle);
// access 0 read, 1 write, 2 both; sharing 0 compatibility, 1 deny all, 2 deny
// write, 3 deny read, 4 deny none. An empty name leaves handle untouched.
int OpenFile(const std::string& name, int access, int sharing, int& handle);
// Reads len(buffer) bytes into buffer; -1 when fewer were read or the buffer is
// empty (count 0, nothing read).
int ReadBytes(int handle, std::string& buffer, int& count);
// Writes text; -1 when fewer bytes were written or text is empty (nothing written).
int WriteBytes(int handle, const std::string& text, int& count);
// Position 1 is the first byte. Failures are not reported.
void SetFilePosition(int handle, int32_t position);
// The size; the position is unchanged afterwards. 0 on failure.
int32_t GetFileSize(int handle);
void CloseFile(int handle);

// Directory search into the find area: 0 found, 18 / 2 / 3 nothing (more).
// Hidden (02h), system (04h) and directory (10h) entries only with their bits.
int FindFirst(const std::string& pattern, int attribute);
int FindNext();
// Copies the found name into the first characters of buffer (at least 12 long,
// else nothing happens and length stays) and sets length.
void GetFoundName(std::string& buffer, int& length);
int GetFoundAttribute();
int32_t GetFoundSize();

// Never replaces an existing file (error 5).
int RenameFile(const std::string& oldName, const std::string& newName);
// A read-only file is refused (error 5).
int DeleteFile(const std::string& name);

}  // namespace toolkit
