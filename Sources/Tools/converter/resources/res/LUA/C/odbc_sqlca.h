/* resource 155 */
#include <stdio.h>
