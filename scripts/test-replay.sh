#!/usr/bin/env bash
# The replay check: the shipped play scripts run in fixed-time mode give the same park byte for
# byte. Each script runs twice, side by side, with the same date and seed on fresh data folders:
# both runs must end cleanly, print the same checksum line and leave identical save files. The
# returning-player script then runs twice on copies of the first session's save, a day later, with
# the same checks; the first session's log shows the introduction and the habitat introduction
# finished, the returning player's neither.
# The first feeding script runs twice on copies of the first session's save too: the staff task's
# tutorials followed, the first food collected and the habitat fed through feed mode, the collect
# and feeding tutorials completed once.
# The first session cut where the road tutorial ends leaves the fixture for the first animal
# script, which runs twice on copies of it: the animal tutorial begun again, followed through the
# building popup, the add popup's timed button and the helicopter's crate, and completed once.
# The first session runs once more with the road distance fields computed on the thread pool: the
# same checksum and save files as inline. A run of the first session with another seed must give
# another checksum (the check can fail). A new player on a balance with "skipInitialTutorialEnabled"
# on still cannot quit the introduction: its advisor offers no quit button, so the tutorials' quit
# popup is out of reach, and the introduction goes on; played through, the next advisor offers the
# quit button, and its popup quits the tutorials. On that flagged balance the special deal script
# buys the first deal, twice with the same result, its reward granted once; with the gold sale's
# feed the currency sale script opens the shop on the sale's start, twice with the same result, the
# sale completed only once the shop is closed after its end date; and with the content pack feed,
# the pack's sale starts and the content pack script buys the pack, its reward granted once. With
# the pass events' feeds the Zov Uzid event starts, begins its tutorial and its HUD button opens its
# popup, and the Zuder Adazuv event draws its task quests and begins its tutorial, and an upgrade
# achieves its upgrade task; a Zov Uzid event that runs out shows its last-chance offer, whose close
# asks for confirmation; and a skip of the first Zov Uzid milestone pays its gold once, reaches the
# milestone at once and reports the gold.
# On that data the cards screen opens from the HUD, and the Basic pack bought in its shop is opened,
# revealed and collected, its rewards paid once.
# On a copy of that data with festival grounds beside the entrance, the grounds open the event
# calendar over the running Zov Uzid event, and its play button opens the event's popup; on that copy,
# with the expansion discount's feed asking for the copy's festival level, the discount starts, its
# start action opens the buy-expansion popup, the land is bought once at half its cash price, and at
# its end date the event completes and leaves the roster.
#
# Usage: test-replay.sh FERNWAKE_EXECUTABLE
# Exit status: 0 passed, 1 failed.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exe=$(realpath "${1:?usage: test-replay.sh FERNWAKE_EXECUTABLE}")
first="$root/data/scripts/first-session.fws"
returning="$root/data/scripts/returning-player.fws"
day1=2026-03-02T09:00
day2=2026-03-03T09:00

work=$(mktemp -d "${TMPDIR:-/tmp}/fernwake-replay-XXXXXX")
trap 'rm -rf "$work"' EXIT
# The device's languages come from the environment: the same for every run.
export LANG=C.UTF-8
unset LC_ALL LANGUAGE

fail() {
  echo "replay check failed: $*"
  exit 1
}

# play NAME SCRIPT DATE SEED [SAVE_TO_COPY [JOBS]]: one run in its own folder (screenshots land
# there), its data in NAME/data, its jobs inline unless JOBS says pool, its live-ops feed the file
# PLAY_FEED names when set; prints the run's checksum line.
play() {
  local name=$1 script=$2 date=$3 seed=$4 from=${5:-} jobs=${6:-inline} feed=${PLAY_FEED:-}
  local dir="$work/$name"
  mkdir -p "$dir"
  [ -n "$from" ] && cp -r "$from" "$dir/data"
  (cd "$dir" && "$exe" --script "$script" ${feed:+--event-feed "$feed"} --fixed-time "$date" --seed "$seed" \
    --jobs "$jobs" --data-dir "$dir/data" >"$dir/out.txt" 2>"$dir/log.txt")
  local status=$?
  if [ "$status" -ne 0 ]; then
    echo "(last lines of the $name run's log)"
    tail -n 20 "$dir/log.txt"
    fail "$name ended with status $status"
  fi
  local line
  line=$(grep -E '^Save checksum: [0-9a-f]{64} ' "$dir/out.txt")
  [ -n "$line" ] || fail "$name printed no checksum line: $(cat "$dir/out.txt")"
  [ "$(wc -l <"$dir/out.txt")" -eq 1 ] || fail "$name printed more than the checksum line: $(cat "$dir/out.txt")"
  echo "$line"
}

# pair A B SCRIPT DATE SEED [SAVE_TO_COPY [JOBS]]: the runs A and B of `play`, side by side (each
# has its own folder and reads only what the other reads), then their lines, A's first; fails when
# either failed.
pair() {
  local a=$1 b=$2
  shift 2
  play "$a" "$@" >"$work/$a.line" 2>&1 &
  local first=$!
  play "$b" "$@" >"$work/$b.line" 2>&1 &
  local second=$!
  local statusA=0 statusB=0
  wait "$first" || statusA=$?
  wait "$second" || statusB=$?
  cat "$work/$a.line" "$work/$b.line"
  [ "$statusA" -eq 0 ] && [ "$statusB" -eq 0 ]
}

# same A B: the two runs printed the same line and left the same files.
same() {
  [ "$(cat "$work/$1/out.txt")" = "$(cat "$work/$2/out.txt")" ] ||
    fail "$1 and $2 printed different checksums:"$'\n'"$(cat "$work/$1/out.txt")"$'\n'"$(cat "$work/$2/out.txt")"
  diff -r "$work/$1/data" "$work/$2/data" >"$work/diff.txt" 2>&1 || fail "$1 and $2 left different saves: $(cat "$work/diff.txt")"
  echo "$1 and $2: the same checksum and identical save files"
}

# once RUN WHAT LINE...: the run's log holds each line exactly once.
once() {
  local run=$1 what=$2 line count
  shift 2
  for line in "$@"; do
    count=$(grep -cF "$line" "$work/$run/log.txt")
    [ "$count" -eq 1 ] || fail "the $what run logged '$line' $count times, not once"
  done
}

pair first-a first-b "$first" "$day1" 1 || exit 1
same first-a first-b
play first-pool "$first" "$day1" 1 "" pool || exit 1
same first-a first-pool
pair returning-a returning-b "$returning" "$day2" 1 "$work/first-a/data" || exit 1
same returning-a returning-b
# A new game opens with the introduction, which the first session plays to its end; the returning
# player, on that save, sees none.
grep -q 'event tutorial_complete type="Introduction"' "$work/first-a/log.txt" || fail "the first session did not finish the introduction"
! grep -q 'event tutorial_\(begin\|restart\) type="Introduction"' "$work/returning-a/log.txt" ||
  fail "the returning player saw the introduction again"
echo "the introduction: played through in the first session, not shown to the returning player"
# The habitat sequence's advisor follows the introduction and ends with the story chapter popup.
for event in begin complete; do
  grep -q "event tutorial_$event type=\"BuildHabitatIntroduction\"" "$work/first-a/log.txt" ||
    fail "the first session shows no tutorial_$event of BuildHabitatIntroduction"
done
! grep -q 'event tutorial_\(begin\|restart\) type="BuildHabitatIntroduction"' "$work/returning-a/log.txt" ||
  fail "the returning player saw the habitat introduction again"
echo "the habitat introduction: begun and finished after the introduction, not shown to the returning player"

# The first feeding: the first feeding script runs twice on copies of the first session's save, a day
# later, with the same checks. Each run follows the food road, lounge and first facility tutorials
# to the staff task, then collects the first food, feeds the habitat through feed mode and
# completes the first food's, the feeding's and the first appeal's tutorials once each.
feeding="$root/data/scripts/first-feeding.fws"
pair feeding-a feeding-b "$feeding" "$day2" 1 "$work/first-a/data" || exit 1
same feeding-a feeding-b
once feeding-a "first feeding" 'event tutorial_complete type="BuildFirstEmployeeLounge"' 'event tutorial_complete type="BuildFirstFacility"' \
  'event story_chapter_task_completed story_chapter_task="staff"' \
  'event tutorial_complete type="CollectFirstFood"' 'UpdateScreenView((none), feed_mode)' \
  '[GameState] Spent FoodVegetables 2 (FeedMode)' 'event tutorial_complete type="FeedFirstAnimal"' \
  'event tutorial_complete type="CollectFirstAppeal"'
count=$(grep -cF 'event tutorial_step_reached type="FeedFirstAnimal"' "$work/feeding-a/log.txt")
[ "$count" -eq 4 ] || fail "the first feeding run reached $count of the feeding tutorial's steps, not 4"
echo "the first feeding: the staff task's tutorials followed, the first food collected, the habitat fed through feed mode, the collect and feeding tutorials completed once"

# The first animal: the first session cut where its road tutorial ends (the starting habitat
# stands, the animal tutorial has begun and the welcome task asks for the animal) leaves the
# fixture save; the first animal script runs twice on copies of it, a day later, with the same
# checks. Each run begins the animal tutorial again, follows it to the helicopter's crate and
# completes it once, and the story chapter button's highlight begins after it.
animal="$root/data/scripts/first-animal.fws"
cut='expect "event tutorial_complete type=\"BuildHabitatRoad\""'
grep -qF "$cut" "$first" || fail "the first session has no line '$cut'"
M="$cut" awk '{ print } index($0, ENVIRON["M"]) == 1 { exit }' "$first" >"$work/first-session-to-animal.fws"
play animal-fixture "$work/first-session-to-animal.fws" "$day1" 1 >/dev/null || exit 1
grep -q 'event tutorial_begin type="AddFirstHabitatAnimal"' "$work/animal-fixture/log.txt" ||
  fail "the fixture run did not begin the animal tutorial"
! grep -q 'event tutorial_complete type="AddFirstHabitatAnimal"' "$work/animal-fixture/log.txt" ||
  fail "the fixture run completed the animal tutorial"
pair animal-a animal-b "$animal" "$day2" 1 "$work/animal-fixture/data" || exit 1
same animal-a animal-b
once animal-a "first animal" 'event tutorial_restart type="AddFirstHabitatAnimal"' 'event tutorial_complete type="AddFirstHabitatAnimal"' \
  'UpdateScreenView((none), habitat_add_family_member)' \
  '[HabitatBuildingView] The helicopter brings an animal to triceratopsHabitat at (79,108)' \
  "[HabitatBuildingView] The helicopter's crate lands at triceratopsHabitat at (79,108)" \
  'event story_chapter_task_quest_completed story_chapter_task_quest="animal"' \
  'event tutorial_begin type="HighlightStoryChapterTaskCompleted"'
count=$(grep -cF 'event tutorial_step_reached type="AddFirstHabitatAnimal"' "$work/animal-a/log.txt")
[ "$count" -eq 2 ] || fail "the first animal run reached $count of the animal tutorial's steps, not 2"
echo "the first animal: its tutorial begun again on the fixture save, followed to the helicopter's crate and completed once"
# skip_flag_check: the shipped data with the balance's "skipInitialTutorialEnabled" turned on (the
# rest linked, not copied), and a new player who, at the advisor's welcome, reaches for the quit
# button that would open the tutorials' quit popup. The run must stop at that tap with the button
# missing beside the continue button, the introduction begun and never quit.
skip_flag_check() {
  local flagged="$work/skip-source/data" dir="$work/skip-quit"
  mkdir -p "$flagged" "$dir"
  local entry
  for entry in "$root"/data/*; do
    [ "${entry##*/}" = fern.objects.properties ] || ln -s "$entry" "$flagged/${entry##*/}"
  done
  local off='featureFlags.skipInitialTutorialEnabled = false'
  grep -qxF "$off" "$root/data/fern.objects.properties" || fail "the balance has no line '$off'"
  sed "s/^featureFlags\.skipInitialTutorialEnabled = false\$/featureFlags.skipInitialTutorialEnabled = true/" \
    "$root/data/fern.objects.properties" >"$flagged/fern.objects.properties"
  grep -qxF 'featureFlags.skipInitialTutorialEnabled = true' "$flagged/fern.objects.properties" ||
    fail "the flag could not be turned on"
  local quit='GameCanvas/TutorialManagerView/TutorialDialog/AdvisorRight/Bubble/Buttons/QuitButton'
  cat >"$dir/quit-introduction.fws" <<SCRIPT
expect "The welcome scene runs with the game built from the save" within 30
expect "PushScreenView(welcome_scene)" within 5
wait 7
tap WelcomeCanvas/HUD/PlayButton
expect "The game scene is bound to the game" within 30
expect "tutorial_event_number=\"1\", step=\"1\"" within 20
wait 1
tap $quit
SCRIPT
  (cd "$dir" && FERNWAKE_SOURCE_DIR="$work/skip-source" "$exe" --script "$dir/quit-introduction.fws" \
    --fixed-time "$day1" --seed 1 --data-dir "$dir/data" >"$dir/out.txt" 2>"$dir/log.txt")
  local status=$?
  if [ "$status" -ne 5 ]; then
    tail -n 20 "$dir/log.txt"
    fail "the quit attempt ended with status $status, not 5 (a failed step)"
  fi
  grep -q 'line 8: .*Buttons has no active child named QuitButton (its active children: .*ContinueButton' "$dir/log.txt" ||
    fail "the quit attempt did not stop at a missing quit button: $(grep -m1 'PlayScript.*line 8' "$dir/log.txt")"
  grep -q 'event tutorial_begin type="Introduction"' "$dir/log.txt" || fail "the flagged run did not begin the introduction"
  ! grep -q 'TutorialQuit\|event tutorial_quit' "$dir/log.txt" || fail "the flagged run quit a tutorial"
  echo "skipping allowed: the introduction offers no quit button and is not quit"

  # Then the new player plays the introduction through, as in the first session, and quits the
  # tutorials at the next advisor, whose quit button the flag shows, through the quit popup.
  local through="$work/skip-through" marker='expect "event tutorial_begin type=\"BuildHabitatIntroduction\""'
  mkdir -p "$through"
  grep -qF "$marker" "$first" || fail "the first session has no line '$marker'"
  M="$marker" awk '{ print } index($0, ENVIRON["M"]) == 1 { exit }' "$first" >"$through/quit-tutorials.fws"
  cat >>"$through/quit-tutorials.fws" <<SCRIPT
wait 2
tap GameCanvas/TutorialManagerView/TutorialDialog/AdvisorRight/Bubble/Buttons/QuitButton
expect "tutorial_quit_confirm)" within 5
wait 1
tap Popups/GenericPopup/Panel/GreenButton
expect "event tutorial_quit type=\"BuildHabitatIntroduction\"" within 5
wait 2
SCRIPT
  (cd "$through" && FERNWAKE_SOURCE_DIR="$work/skip-source" "$exe" --script "$through/quit-tutorials.fws" \
    --fixed-time "$day1" --seed 1 --data-dir "$through/data" >"$through/out.txt" 2>"$through/log.txt")
  status=$?
  if [ "$status" -ne 0 ]; then
    tail -n 20 "$through/log.txt"
    fail "the run that quits the tutorials ended with status $status"
  fi
  grep -q 'event tutorial_complete type="Introduction"' "$through/log.txt" ||
    fail "the run that quits the tutorials did not finish the introduction first"
  ! grep -q 'event tutorial_quit type="Introduction"' "$through/log.txt" || fail "the introduction was quit"
  echo "skipping allowed: the introduction runs to its end, then the tutorials are quit through the quit popup"
}
skip_flag_check

# The first special deal, on the same flagged data (deals start only once the initial tutorial has
# finished, which the quit popup does): twice, with the same checksum and saves, and in each run
# the deal starts once, its gift box shows once and its reward is granted once, and short of cranes
# the crane hire popup shows once and one crane is hired.
deal="$root/data/scripts/special-deal.fws"
FERNWAKE_SOURCE_DIR="$work/skip-source" pair deal-a deal-b "$deal" "$day1" 1 || exit 1
same deal-a deal-b
once deal-a "deal" 'event special_deal_started id="starterDeal"' 'UpdateScreenView((none), gift_box_reward)' \
  '[GameState] Earned Gold 50, Cash 5000 (SpecialDeal)' 'event special_deal_purchased id="starterDeal"' \
  'UpdateScreenView((none), crane_hire)' '[GameState] Spent Gold 25 (CraneHire)'
! grep -q 'special_deal_expired' "$work/deal-a/log.txt" || fail "the bought deal was logged as expired"
echo "the first deal: started at level 2, bought through the stand-in, its gift box collected once; a crane hired once"

# The gold sale of data/events/currency-sale.json on the same flagged data (its organizer waits while
# a tutorial runs, and the quit popup ends them): twice, with the same checksum and saves; in each
# run the sale starts once and opens the currency shop once, and it is completed once, only after
# the shop was closed past its end date.
sale="$root/data/scripts/currency-sale.fws"
feed="$root/data/events/currency-sale.json"
FERNWAKE_SOURCE_DIR="$work/skip-source" PLAY_FEED="$feed" pair sale-a sale-b "$sale" "$day1" 1 || exit 1
same sale-a sale-b
once sale-a "sale" 'event event_started' 'UpdateScreenView((none), currency_iap_shop)' 'PopScreenView(currency_iap_shop)' \
  'event event_completed'
closed=$(grep -nF 'PopScreenView(currency_iap_shop)' "$work/sale-a/log.txt" | cut -d: -f1)
completed=$(grep -nF 'event event_completed' "$work/sale-a/log.txt" | cut -d: -f1)
[ "$completed" -gt "$closed" ] || fail "the sale was completed before the shop was closed"
echo "the gold sale: the shop opened on its start, the sale completed once the shop was closed after its end"

# A content pack bought during its sale, on the same flagged data with the pack's feed (the sale's
# popup waits for no tutorial to run): twice, with the same checksum and saves; in each run the sale
# starts once, the pack is bought once and its reward granted once, confirmed after it is saved.
pack="$root/data/scripts/content-pack.fws"
FERNWAKE_SOURCE_DIR="$work/skip-source" PLAY_FEED="$root/data/events/content-pack.json" pair pack-a pack-b "$pack" "$day1" 1 || exit 1
same pack-a pack-b
once pack-a "content pack" 'event event_started event_id="R-1003", event_type="ContentPack"' \
  "[Billing] Purchase 'fernwake.contentpack.deepsea'" 'event content_pack_purchased' \
  "[PurchaseHandler]: Granted 'fernwake.contentpack.deepsea'" "[Billing] Confirmed 'fernwake.contentpack.deepsea'"
count=$(grep -c '\[GameState\] Earned .* (IAP)' "$work/pack-a/log.txt")
[ "$count" -eq 1 ] || fail "the content pack's reward was granted $count times, not once"
echo "the content pack: its sale started, bought through the stand-in, its reward granted once"

# A Zov Uzid pass event from its feed, on the same flagged data: twice, with the same checksum and
# saves; the event starts once, and a tap on its HUD button opens its popup once.
zov="$root/data/scripts/zov-uzid.fws"
FERNWAKE_SOURCE_DIR="$work/skip-source" PLAY_FEED="$root/data/events/zov-uzid.json" pair zov-a zov-b "$zov" "$day1" 1 || exit 1
same zov-a zov-b
once zov-a "Zov Uzid" 'event event_started event_id="R-1010", event_type="ZovUzid"' 'event tutorial_begin type="ZovUzidEvent"' 'UpdateScreenView((none), milestones_event)'
echo "the Zov Uzid event: started from its feed once, its tutorial begun once, its popup opened once from the HUD"

# A Zov Uzid event that runs out, from its three-minute feed, on the same flagged data: twice, with
# the same checksum and saves; in each run the last-chance offer shows once at the expiry, its close
# asks for confirmation once, and leaving ends the event once.
last="$root/data/scripts/zov-uzid-last-chance.fws"
FERNWAKE_SOURCE_DIR="$work/skip-source" PLAY_FEED="$root/data/events/zov-uzid-last-chance.json" pair last-a last-b "$last" "$day1" 1 || exit 1
same last-a last-b
count=$(grep -cF 'UpdateScreenView((none), milestones_event_end)' "$work/last-a/log.txt")
[ "$count" -eq 2 ] || fail "the last-chance run showed the offer and its confirmation $count times, not once each"
count=$(grep -cF 'event event_completed event_id="R-1012", event_type="ZovUzid"' "$work/last-a/log.txt")
[ "$count" -eq 1 ] || fail "the last-chance run ended its event $count times, not once"
echo "the last-chance offer: shown when the Zov Uzid event ran out, its close confirmed, the event ended"

# A Zov Uzid event whose first milestone is skipped, from its feed, on the same flagged data: twice,
# with the same checksum and saves; in each run the skip offer shows once, its buy pays the skip's
# gold once, the milestone is reported reached once with that gold, and its reward is collected once.
skip="$root/data/scripts/zov-uzid-skip.fws"
FERNWAKE_SOURCE_DIR="$work/skip-source" PLAY_FEED="$root/data/events/zov-uzid.json" pair skip-a skip-b "$skip" "$day1" 1 || exit 1
same skip-a skip-b
once skip-a "skip" 'UpdateScreenView((none), milestones_event_skip)' '[GameState] Spent Gold 13 (SkipMilestone)' \
  'event_milestone_reached(R-1010, ZovUzid, zovUzidEvent.milestone01, 1, 13)' '[GameState] Earned Cash 500 (ZovUzidEvent)'
count=$(grep -cF 'event_milestone_reached(' "$work/skip-a/log.txt")
[ "$count" -eq 1 ] || fail "the skip run reported $count milestones reached, not one"
echo "the skip: the first Zov Uzid milestone bought for its gold once, reached at once and reported with the gold"

# The cards screen, on the same flagged data (the HUD shows once the tutorials are quit): twice, with
# the same checksum and saves; in each run the HUD's cards button opens it once, and the Basic pack
# bought there through the stand-in is granted, shown and closed once, its currencies earned once
# and its decoration stored in the warehouse once.
cardsScript="$root/data/scripts/cards.fws"
FERNWAKE_SOURCE_DIR="$work/skip-source" pair cards-a cards-b "$cardsScript" "$day1" 1 || exit 1
same cards-a cards-b
count=$(grep -cF 'UpdateScreenView((none), cards)' "$work/cards-a/log.txt")
[ "$count" -eq 1 ] || fail "the cards run opened the cards screen $count times, not once"
once cards-a "cards" "[Billing] Purchase 'fernwake.cardpack.basic'" "[PurchaseHandler]: Granted 'fernwake.cardpack.basic'" \
  "[Billing] Confirmed 'fernwake.cardpack.basic'" 'UpdateScreenView((none), card_pack)' 'PopScreenView(card_pack)' \
  '[BuildingWarehouseManager] oakTree stored (CardPack)'
count=$(grep -c '\[GameState\] Earned .* (BasicCardPack)' "$work/cards-a/log.txt")
[ "$count" -eq 1 ] || fail "the Basic pack's currencies were paid $count times, not once"
count=$(grep -c '\[BuildingWarehouseManager\] .* stored (CardPack)' "$work/cards-a/log.txt")
[ "$count" -eq 1 ] || fail "the Basic pack stored $count buildings in the warehouse, not its one decoration"
echo "the cards screen: opened once from the HUD, on its shop and its collection; the Basic pack bought there, tapped open, revealed and collected once"

# A Zuder Adazuv pass event with its tasks from its feed, on the same flagged data: twice, with the
# same checksum and saves; the event starts once, each of its five tasks draws its quest once, and the trash bin's instant upgrade achieves the daily task that asks for
# an upgrade, once.
zuder="$root/data/scripts/zuder-adazuv.fws"
FERNWAKE_SOURCE_DIR="$work/skip-source" PLAY_FEED="$root/data/events/zuder-adazuv.json" pair zuder-a zuder-b "$zuder" "$day1" 1 || exit 1
same zuder-a zuder-b
quest='event_id=R-1011, event_type=ZuderAdazuv, milestones_event_task_quest'
once zuder-a "Zuder Adazuv" 'event event_started event_id="R-1011", event_type="ZuderAdazuv"' \
  "event_milestones_event_task_quest_completed($quest=upgradeOnce)" \
  'event tutorial_begin type="ZuderAdazuvEvent"' 'event tutorial_complete type="ZuderAdazuvEvent"' \
  '[GameState] Earned ZuderAdazuvEventPoint 20 (MilestonesEventTaskQuest)'
count=$(grep -cF "event_milestones_event_task_quest_started($quest=" "$work/zuder-a/log.txt")
[ "$count" -eq 5 ] || fail "the Zuder Adazuv run drew $count task quests, not 5"
echo "the Zuder Adazuv event: started from its feed once, its tutorial walked to its end, its five task quests drawn, the upgrade task achieved and collected from the popup's Tasks tab"

# The event calendar, on the flagged data laid out with festival grounds beside the entrance (a copy
# of the shipped island with plaza there and the grounds among its special buildings) and the
# festival terrain open from level 1, with the Zov Uzid feed: twice, with the same checksum and
# saves; in each run the event's tutorial is walked to its end, then the grounds' tap opens the
# calendar once and its play button the event's popup.
festival_source() {
  local data="$work/festival-source/data" entry
  mkdir -p "$data/IslandSetups"
  for entry in "$work"/skip-source/data/*; do
    case "${entry##*/}" in
      fern.objects.properties | IslandSetups) ;;
      *) ln -s "$(readlink -f "$entry")" "$data/${entry##*/}" ;;
    esac
  done
  for entry in "$root"/data/IslandSetups/*; do
    [ "${entry##*/}" = Island01.txtpb ] || ln -s "$entry" "$data/IslandSetups/${entry##*/}"
  done
  local level='allEvents.festivalTerrainUnlockLevel = 6'
  grep -qxF "$level" "$work/skip-source/data/fern.objects.properties" || fail "the balance has no line '$level'"
  sed "s/^allEvents\.festivalTerrainUnlockLevel = 6\$/allEvents.festivalTerrainUnlockLevel = 1/" \
    "$work/skip-source/data/fern.objects.properties" >"$data/fern.objects.properties"
  awk '/^surface_row: "/ { if (row >= 112 && row <= 115) $0 = substr($0, 1, 86) "PPPP" substr($0, 91); row++ }
       { print }
       /^special_building .*ZooEntrancePlaza/ { print "special_building { index { x: 75 y: 115 } type: ZooEntrancePlaza base_key: \"festivalGrounds\" }" }' \
    row=0 "$root/data/IslandSetups/Island01.txtpb" >"$data/IslandSetups/Island01.txtpb"
  grep -q 'base_key: "festivalGrounds"' "$data/IslandSetups/Island01.txtpb" || fail "the festival grounds could not be laid out"
}
festival_source
calendar="$root/data/scripts/event-calendar.fws"
FERNWAKE_SOURCE_DIR="$work/festival-source" PLAY_FEED="$root/data/events/zov-uzid.json" pair calendar-a calendar-b "$calendar" "$day1" 1 || exit 1
same calendar-a calendar-b
count=$(grep -cF 'UpdateScreenView((none), event_calendar)' "$work/calendar-a/log.txt")
[ "$count" -eq 1 ] || fail "the calendar run opened the calendar $count times, not once"
# The event's popup opens twice: from the HUD for the event's tutorial, then from the calendar.
count=$(grep -cF 'UpdateScreenView((none), milestones_event)' "$work/calendar-a/log.txt")
[ "$count" -eq 2 ] || fail "the calendar run opened the event's popup $count times, not twice"
echo "the event calendar: opened from the festival grounds once, its play button opened the event"

# The expansion discount of data/events/expansion-discount.json on the festival copy of the data.
# The feed asks for level 6, the shipped festival terrain's level; the copy opens the terrain from
# level 1, and the feed derived here asks for that level too, so that a new park qualifies. Twice,
# with the same checksum and saves; in each run the organizer steps from Pending to its removal,
# the event starts and completes once each, and the land is bought once at half its cash price.
discount_feed="$work/expansion-discount.json"
grep -qF '"unlock_level": 6,' "$root/data/events/expansion-discount.json" ||
  fail "the expansion-discount feed has no unlock level 6"
sed 's/"unlock_level": 6,/"unlock_level": 1,/' "$root/data/events/expansion-discount.json" >"$discount_feed"
discount="$root/data/scripts/expansion-discount.fws"
FERNWAKE_SOURCE_DIR="$work/festival-source" PLAY_FEED="$discount_feed" pair discount-a discount-b "$discount" "$day1" 1 || exit 1
same discount-a discount-b
once discount-a "expansion-discount" '[EventRoster] R-1001 (EmergencyExpansions) added, Pending' \
  'event event_started event_id="R-1001", event_type="EmergencyExpansions"' \
  '[GameState] Spent Cash 25000, Shovel 1 (Expansion)' \
  'event event_completed event_id="R-1001", event_type="EmergencyExpansions"' \
  '[EventRoster] R-1001 (EmergencyExpansions) removed, 0 left'
count=$(grep -c '(Expansion)$' "$work/discount-a/log.txt")
[ "$count" -eq 1 ] || fail "the expansion-discount run bought land $count times, not once"
echo "the expansion discount: started from its feed once, the land bought once at half its cash price, the event completed and gone from the roster"

play first-seed-2 "$first" "$day1" 2 || exit 1
[ "$(cat "$work/first-a/out.txt")" != "$(cat "$work/first-seed-2/out.txt")" ] ||
  fail "another seed gave the same checksum: $(cat "$work/first-a/out.txt")"
echo "another seed: another checksum"
echo "replay check passed"
