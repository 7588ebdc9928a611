#include "FileSystemApi.h"

const FileSystemApi& SystemFileSystem() {
  static const FileSystemApi system = {GetFileAttributesW, CreateDirectoryW, GetFinalPathNameByHandleW};
  return system;
}

FileSystemApi& FileSystem() {
  static FileSystemApi current = SystemFileSystem();
  return current;
}
