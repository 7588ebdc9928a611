/*
 * Keeps the process-wide startup state in one static built on first use. Startup fills it in a
 * fixed order: render factory, resource path, control callback, global resources, language
 * strings, GDI+, then the image prefetcher. Shutdown stops the prefetcher first and then releases
 * the rest. Class attribute lists live in the same state, keyed by class name.
 */
#include "resources/GlobalManager.h"

#include <gdiplus.h>

#include <map>

#include "image/ImagePrefetch.h"
#include "resources/LanguageTable.h"
#include "render/RenderFactory_GdiPlus.h"
#include "archive/ZipApi.h"

namespace ui {
namespace {

struct StartupState {
  std::wstring resource_path;
  CreateControlCallback create_control;
  std::map<std::wstring, std::wstring> classes;
  std::unique_ptr<IRenderFactory> render_factory;
  // Zero means GDI+ is not started.
  ULONG_PTR gdiplus_token = 0;
};

StartupState& State() {
  // Built on the first call, so Startup, Shutdown and every getter share one instance.
  static StartupState state;
  return state;
}

void LoadLanguage(const std::wstring& file) {
  if (!GlobalManager::IsUseZip()) {
    LanguageTable::GetInstance()->LoadStringTable(file);
    return;
  }
  // From the archive, the entry comes as a global block that is freed after loading; a missing
  // entry loads nothing.
  if (HGLOBAL block = GlobalManager::GetZipData(file)) {
    LanguageTable::GetInstance()->LoadStringTable(block);
    GlobalFree(block);
  }
}

}  // namespace

void GlobalManager::Startup(const std::wstring& root_path, const CreateControlCallback& callback,
                            const std::wstring& theme_path, const std::wstring& language_path) {
  StartupState& state = State();
  state.render_factory = std::make_unique<RenderFactory_GdiPlus>();
  // Set before LoadGlobalResource, which reads from the resource folder.
  SetResourcePath(root_path + theme_path);
  state.create_control = callback;
  LoadGlobalResource();
  LoadLanguage(root_path + language_path + L"\\strings.ini");
  Gdiplus::GdiplusStartupInput input;
  Gdiplus::GdiplusStartup(&state.gdiplus_token, &input, nullptr);
  ImagePrefetcher::Instance().Start();
}

void GlobalManager::Shutdown() {
  StartupState& state = State();
  ImagePrefetcher::Instance().Stop();
  if (ResourceZip()) CloseZip();
  state.render_factory.reset();
  RemoveAllFonts();
  // The token is cleared so that a second Shutdown does not shut GDI+ down again.
  if (state.gdiplus_token) Gdiplus::GdiplusShutdown(state.gdiplus_token);
  state.gdiplus_token = 0;
}

void GlobalManager::SetResourcePath(const std::wstring& path) {
  std::wstring& stored = State().resource_path;
  stored = path;
  // A separator is appended once: "skin" becomes "skin\", "skin/" is kept as is, and an empty path
  // stays empty.
  if (!stored.empty() && stored.back() != L'\\' && stored.back() != L'/') stored += L'\\';
}

std::wstring GlobalManager::GetResourcePath() { return State().resource_path; }

CreateControlCallback GlobalManager::GetCreateControlCallback() { return State().create_control; }

IRenderFactory* GlobalManager::GetRenderFactory() { return State().render_factory.get(); }

void GlobalManager::CreateRenderContext(std::unique_ptr<IRenderContext>& context) {
  // Without a render factory the context is left unchanged.
  if (IRenderFactory* factory = GetRenderFactory()) context.reset(factory->CreateRenderContext());
}

void GlobalManager::AddClass(const std::wstring& name, const std::wstring& attributes) {
  // A later call for the same name replaces the earlier list.
  State().classes[name] = attributes;
}

const std::wstring& GlobalManager::GetClassAttributes(const std::wstring& name) {
  // A static empty string, so the returned reference stays valid for unknown names.
  static const std::wstring kNone;
  const auto& classes = State().classes;
  auto found = classes.find(name);
  return found == classes.end() ? kNone : found->second;
}

}  // namespace ui
