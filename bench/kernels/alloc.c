#include <stdlib.h>
#include "kernels.h"

struct node { uint32_t value; struct node *next; };

uint32_t alloc_kernel(uint32_t n) {
    uint32_t acc = 0;
    for (uint32_t i = 0; i < n; i++) {
        struct node *list = NULL;
        for (uint32_t k = 0; k < 8; k++) {
            struct node *node = malloc(sizeof *node);
            node->value = i + k;
            node->next = list;
            list = node;
        }
        for (struct node *p = list; p != NULL; p = p->next) acc = acc * 3 + p->value;
        while (list != NULL) {
            struct node *next = list->next;
            free(list);
            list = next;
        }
    }
    return acc;
}
