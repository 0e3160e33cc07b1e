/*
 * Starts SDL's video and prints the driver, window and renderer it gets, returning 1 only when
 * SDL_Init fails.
 */
#include <SDL.h>
#include <stdio.h>
int main(){ if(SDL_Init(SDL_INIT_VIDEO)){printf("fail %s\n",SDL_GetError());return 1;} printf("driver %s\n",SDL_GetCurrentVideoDriver()); SDL_Window*w=SDL_CreateWindow("x",0,0,100,100,SDL_WINDOW_SHOWN); printf("win %p %s\n",(void*)w, w?"":SDL_GetError()); SDL_Renderer*r=w?SDL_CreateRenderer(w,-1,0):0; SDL_RendererInfo i; if(r){SDL_GetRendererInfo(r,&i);printf("renderer %s\n",i.name);} return 0;}
