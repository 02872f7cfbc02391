// Stamps the runtime into one service package: `VANTORA_REST_PACKAGE(Tarvo::BUserApi, Traits)`
// gives the package's `Client` namespace its names for the runtime's types over the package's
// traits type, and its `Model` namespace the schema base; the class templates are instantiated
// once, in the package's source file, by `VANTORA_REST_PACKAGE_INSTANTIATE(Traits)`. Names only:
// any thread.
#pragma once

#include "backend/runtime/AbstractOpenAPISchema.h"
#include "backend/runtime/ApiClient.h"
#include "backend/runtime/ApiException.h"
#include "backend/runtime/ApiResponse.h"
#include "backend/runtime/ClientUtils.h"
#include "backend/runtime/CustomJsonCodec.h"
#include "backend/runtime/DateTimeOffset.h"
#include "backend/runtime/ExceptionFactory.h"
#include "backend/runtime/FileParameter.h"
#include "backend/runtime/GlobalConfiguration.h"
#include "backend/runtime/Guid.h"
#include "backend/runtime/Multimap.h"
#include "backend/runtime/OpenAPIDateConverter.h"
#include "backend/runtime/RequestOptions.h"
#include "backend/runtime/RetryConfiguration.h"
#include "backend/runtime/WebRequestPathBuilder.h"

// Use it at global scope, after the traits struct is defined: it opens NS::Client and NS::Model
// itself, and explicit instantiations must stand in a namespace enclosing the template. TRAITS is
// used both outside and inside those namespaces, so pass it fully qualified. The extern lines stop
// each including source file from instantiating those classes itself. Names over TRAITS are
// distinct types per package, so one package's Configuration does not fit another's ApiClient;
// names without it, such as FileParameter, are the same type in all packages.
#define VANTORA_REST_PACKAGE(NS, TRAITS)                                           \
  extern template class backend::runtime::Configuration<TRAITS>;                   \
  extern template class backend::runtime::GlobalConfiguration<TRAITS>;             \
  extern template class backend::runtime::CustomJsonCodec<TRAITS>;                 \
  extern template class backend::runtime::ApiClient<TRAITS>;                       \
  namespace NS::Client {                                                           \
  using IReadableConfiguration = backend::runtime::IReadableConfiguration<TRAITS>; \
  using Configuration = backend::runtime::Configuration<TRAITS>;                   \
  using GlobalConfiguration = backend::runtime::GlobalConfiguration<TRAITS>;       \
  using ApiException = backend::runtime::ApiException<TRAITS>;                     \
  using ExceptionFactory = backend::runtime::ExceptionFactory;                     \
  using IApiResponse = backend::runtime::IApiResponse;                             \
  template <class T>                                                               \
  using ApiResponse = backend::runtime::ApiResponse<T>;                            \
  template <class K, class V>                                                      \
  using Multimap = backend::runtime::Multimap<K, V>;                               \
  using FileParameter = backend::runtime::FileParameter;                           \
  using OpenAPIDateConverter = backend::runtime::OpenAPIDateConverter;             \
  using ClientUtils = backend::runtime::ClientUtils<TRAITS>;                       \
  using CustomJsonCodec = backend::runtime::CustomJsonCodec<TRAITS>;               \
  using RequestOptions = backend::runtime::RequestOptions<TRAITS>;                 \
  using RetryConfiguration = backend::runtime::RetryConfiguration<TRAITS>;         \
  using WebRequestPathBuilder = backend::runtime::WebRequestPathBuilder;           \
  using ISynchronousClient = backend::runtime::ISynchronousClient<TRAITS>;         \
  using IAsynchronousClient = backend::runtime::IAsynchronousClient<TRAITS>;       \
  using ApiClient = backend::runtime::ApiClient<TRAITS>;                           \
  }                                                                                \
  namespace NS::Model {                                                            \
  using AbstractOpenAPISchema = backend::runtime::AbstractOpenAPISchema<TRAITS>;   \
  }

// The list must match the extern lines of VANTORA_REST_PACKAGE: a class declared extern there but
// left out here ends in undefined symbols at link time. An explicit instantiation covers only
// members whose definitions are visible at that point, so the source file includes
// PackageInstantiation.h first. Use it in one source file per traits type, since a second explicit
// instantiation of the same class breaks the one-definition rule. The expansion carries its own
// semicolons.
#define VANTORA_REST_PACKAGE_INSTANTIATE(TRAITS)                \
  template class backend::runtime::Configuration<TRAITS>;       \
  template class backend::runtime::GlobalConfiguration<TRAITS>; \
  template class backend::runtime::CustomJsonCodec<TRAITS>;     \
  template class backend::runtime::ApiClient<TRAITS>;
