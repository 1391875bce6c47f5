#pragma once
// Every collection query in one include: read-only list queries, in-place list and linked-list
// operations, array queries (ArrayExtensions::), map queries, random providers, weighted lists.

#include "foundation/collections/array_queries.h"
#include "foundation/collections/dictionary_queries.h"
#include "foundation/collections/list_operations.h"
#include "foundation/collections/list_queries.h"
#include "foundation/collections/ordered_map.h"
#include "foundation/collections/random_provider.h"
#include "foundation/collections/weighted_list.h"
